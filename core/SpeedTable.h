#pragma once
// The speed table of one machine/wire/material combination: 9 trim counts x 3 openings
// x 20 thicknesses records of nine pass speeds; its file is its byte image.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kio {

inline constexpr int kTrimCount = 9;
inline constexpr int kOpeningCount = 3;
inline constexpr int kThicknessCount = 20;
inline constexpr int kPassCount = 9;
inline constexpr std::size_t kValueCount = std::size_t{kTrimCount} * kOpeningCount * kThicknessCount * kPassCount;
inline constexpr std::size_t kImageSize = kValueCount * 8;

using PassSpeeds = std::array<double, kPassCount>;
using TableImage = std::array<std::uint8_t, kImageSize>;
using SliceRow = std::array<std::string, kPassCount>;

class SpeedTable {
public:
    // True when (trim, opening, thickness) addresses a record; negative or too large indices do not.
    static bool IsRecordIndex(int trim, int opening, int thickness);
    // Element index of pass 0 of a record; only for valid record indices.
    static std::size_t RecordOffset(int trim, int opening, int thickness);

    std::optional<PassSpeeds> Record(int trim, int opening, int thickness) const;
    // Returns false and changes nothing when the indices address no record.
    bool SetRecord(int trim, int opening, int thickness, const PassSpeeds& speeds);
    // The nine speeds of a record as list cells ("%2.1f"); nothing when the indices address no record.
    std::optional<SliceRow> SliceRowTexts(int trim, int opening, int thickness) const;

    TableImage Image() const;
    void FromImage(const TableImage& image);
    // Replaces the values that the bytes cover whole, from the first value on; a value cut short
    // by the end of the bytes keeps its previous value. Returns the number of values replaced.
    std::size_t ReplaceLeadingValues(std::span<const std::uint8_t> bytes);

    double Value(std::size_t element) const { return m_values[element]; }

    friend bool operator==(const SpeedTable&, const SpeedTable&) = default;

private:
    std::array<double, kValueCount> m_values{};
};

} // namespace kio
