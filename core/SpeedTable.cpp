/*
 * Keeps all pass speeds in one flat array, ordered by trim, then opening, then thickness, then
 * pass, and converts it to and from bytes. Record and SetRecord check their indices before
 * RecordOffset turns them into a place in the array. The byte image follows the same element order
 * at eight bytes a value, so reordering the array would change the meaning of stored tables.
 */
#include "SpeedTable.h"

#include "NumberText.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kio {

namespace {

constexpr std::size_t kValueBytes = 8;

// The file stores little-endian values whatever the byte order of the machine. A load of the
// whole value where that is the machine's order: a table is read at every change of material.
double ValueAt(const std::uint8_t* bytes) {
    std::uint64_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, bytes, kValueBytes);
    } else {
        for (std::size_t i = 0; i < kValueBytes; ++i)
            bits |= std::uint64_t{bytes[i]} << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

void PutValue(double value, std::uint8_t* bytes) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // Byte 0 gets the lowest eight bits, the order ValueAt reads, so a value comes back with the
    // same bits, NaN included.
    for (std::size_t i = 0; i < kValueBytes; ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

} // namespace

bool SpeedTable::IsRecordIndex(int trim, int opening, int thickness) {
    return trim >= 0 && trim < kTrimCount && opening >= 0 && opening < kOpeningCount && thickness >= 0 &&
           thickness < kThicknessCount;
}

std::size_t SpeedTable::RecordOffset(int trim, int opening, int thickness) {
    // Trim 2, opening 1, thickness 5 gives (2 * 3 + 1) * 20 + 5 = record 145, which starts at
    // element 1305. The last record, 539, starts at 4851 and ends with the array at 4860.
    return static_cast<std::size_t>((trim * kOpeningCount + opening) * kThicknessCount + thickness) * kPassCount;
}

std::optional<PassSpeeds> SpeedTable::Record(int trim, int opening, int thickness) const {
    if (!IsRecordIndex(trim, opening, thickness))
        return std::nullopt;
    PassSpeeds speeds;
    std::copy_n(m_values.begin() + RecordOffset(trim, opening, thickness), kPassCount, speeds.begin());
    return speeds;
}

bool SpeedTable::SetRecord(int trim, int opening, int thickness, const PassSpeeds& speeds) {
    if (!IsRecordIndex(trim, opening, thickness))
        return false;
    std::copy(speeds.begin(), speeds.end(), m_values.begin() + RecordOffset(trim, opening, thickness));
    return true;
}

std::optional<SliceRow> SpeedTable::SliceRowTexts(int trim, int opening, int thickness) const {
    const auto speeds = Record(trim, opening, thickness);
    if (!speeds)
        return std::nullopt;
    SliceRow row;
    // The cells are rounded to one decimal, so they are for display and can't restore the speeds.
    std::transform(speeds->begin(), speeds->end(), row.begin(), FormatListCell);
    return row;
}

TableImage SpeedTable::Image() const {
    // Starts uninitialised; the loop writes every byte, since the image is exactly kValueCount * 8
    // bytes long.
    TableImage image;
    for (std::size_t i = 0; i < kValueCount; ++i)
        PutValue(m_values[i], image.data() + i * kValueBytes);
    return image;
}

void SpeedTable::FromImage(const TableImage& image) {
    // An image has exactly the table's size, so all values are replaced and the count needs no
    // check.
    ReplaceLeadingValues(image);
}

std::size_t SpeedTable::ReplaceLeadingValues(std::span<const std::uint8_t> bytes) {
    // The division drops a value cut short, so 20 bytes replace two values. The minimum ignores
    // bytes beyond the table's size and keeps the loop inside the array.
    const std::size_t count = std::min(bytes.size() / kValueBytes, kValueCount);
    for (std::size_t i = 0; i < count; ++i)
        m_values[i] = ValueAt(bytes.data() + i * kValueBytes);
    return count;
}

} // namespace kio
