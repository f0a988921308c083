/*
 * Turns a pixel array into a PNG file held in memory and, on request, hands it to the shared file
 * save. Each row is cut to three bytes per pixel, filtered against the row before it, and fed to
 * one zlib stream that runs across the whole picture. Only after that stream has ended are the
 * signature and chunks put together, so a failed encoding leaves the caller's string as it was.
 * Failures come back as false, with a reason if the caller gave a place for it.
 */
#include "PngWriter.h"

#include "FileSave.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

// Large images get several IDAT chunks; decoders take any split.
constexpr std::size_t kMaxChunkData = std::size_t{1} << 16;
// The PNG format's limit on a side; the row must also fit a zlib buffer.
constexpr int kMaxSide = 0x7FFFFFFF / 4;

// Most significant byte first, the order PNG uses for all its integers, whatever the machine's own
// order.
void AppendU32(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

void AppendChunk(std::string& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    AppendU32(out, static_cast<std::uint32_t>(size));
    // An offset, not a pointer: the appends below may move the string's memory.
    const std::size_t typeAt = out.size();
    out.append(type, 4);
    if (size > 0)
        out.append(reinterpret_cast<const char*>(data), size);
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    // The checksum covers the type and the data but not the length before them, which is why it
    // starts at typeAt.
    AppendU32(out, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(4 + size))));
}

// Picks the neighbour nearest to left + up - upLeft. With left 10, up 20 and upLeft 10 the
// estimate is 20, so up wins. Decoders repeat this choice, so ties must keep the order left, up,
// upLeft.
std::uint8_t Paeth(std::uint8_t left, std::uint8_t up, std::uint8_t upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// One scanline with the filter that leaves the smallest sum of signed bytes, the usual rule of
// thumb: flat window areas shrink to runs of zeros under Sub or Up.
void FilterRow(const std::vector<std::uint8_t>& row, const std::vector<std::uint8_t>& above,
               std::vector<std::uint8_t>& out) {
    constexpr std::size_t kPixel = 3;
    const std::size_t n = row.size();
    std::array<std::vector<std::uint8_t>, 5> candidates;
    for (std::size_t filter = 0; filter < candidates.size(); ++filter) {
        std::vector<std::uint8_t>& line = candidates[filter];
        line.resize(n + 1);
        line[0] = static_cast<std::uint8_t>(filter);
        for (std::size_t i = 0; i < n; ++i) {
            // The neighbour is three bytes back, the same colour channel of the previous pixel;
            // left of the first pixel counts as 0.
            const std::uint8_t left = i >= kPixel ? row[i - kPixel] : 0;
            const std::uint8_t up = above[i];
            const std::uint8_t upLeft = i >= kPixel ? above[i - kPixel] : 0;
            std::uint8_t predicted = 0;
            switch (filter) {
            case 1:
                predicted = left;
                break;
            case 2:
                predicted = up;
                break;
            case 3:
                predicted = static_cast<std::uint8_t>((left + up) / 2);
                break;
            case 4:
                predicted = Paeth(left, up, upLeft);
                break;
            default:
                break;
            }
            // The difference wraps modulo 256 and the decoder's addition wraps back: 5 - 10 is
            // stored as 251, which the sum below reads as -5 and counts as 5.
            line[i + 1] = static_cast<std::uint8_t>(row[i] - predicted);
        }
    }
    std::size_t best = 0;
    std::uint64_t bestSum = UINT64_MAX;
    for (std::size_t filter = 0; filter < candidates.size(); ++filter) {
        std::uint64_t sum = 0;
        for (std::size_t i = 1; i <= n; ++i)
            sum +=
                static_cast<std::uint64_t>(std::abs(static_cast<int>(static_cast<std::int8_t>(candidates[filter][i]))));
        // Strictly less, so on a tie the lower filter number stays.
        if (sum < bestSum) {
            bestSum = sum;
            best = filter;
        }
    }
    out.insert(out.end(), candidates[best].begin(), candidates[best].end());
}

bool Fail(std::string* reason, const std::string& why) {
    if (reason)
        *reason = why;
    return false;
}

// The pictures are written for the command line (--screenshot), so the reasons are English.
std::string SaveFailure(const kio::FileSaveOutcome& outcome) {
    const char* what = "cannot write the file";
    switch (outcome.result) {
    case kio::FileSaveResult::OpenFailed:
        what = "cannot create the file";
        break;
    case kio::FileSaveResult::RenameFailed:
        what = "cannot replace the old file";
        break;
    case kio::FileSaveResult::Locked:
        return "another program is saving the file";
    default:
        break;
    }
    // Zero means there is no system error to name.
    if (outcome.error == 0)
        return what;
    return std::string(what) + ": " + std::strerror(outcome.error);
}

} // namespace

bool EncodePng(int width, int height, const std::uint32_t* pixels, std::string& png, std::string* reason) {
    // At the largest width a filtered row takes 3 * 536870911 + 1 = 1610612734 bytes, which still
    // fits zlib's 32-bit count.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !pixels)
        return Fail(reason, "the picture's size is not one a PNG file can hold");
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);

    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return Fail(reason, "not enough memory");
    std::vector<std::uint8_t> deflated;
    std::vector<std::uint8_t> buffer(kMaxChunkData);
    std::vector<std::uint8_t> row(columns * 3);
    // The first row has none above it; the format treats that one as zeros.
    std::vector<std::uint8_t> above(columns * 3, 0);
    std::vector<std::uint8_t> filtered;
    bool ok = true;
    for (std::size_t y = 0; y < rows && ok; ++y) {
        const std::uint32_t* source = pixels + y * columns;
        for (std::size_t x = 0; x < columns; ++x) {
            // The top byte of a pixel is dropped: 0x00336699 becomes 33 66 99.
            row[x * 3] = static_cast<std::uint8_t>(source[x] >> 16);
            row[x * 3 + 1] = static_cast<std::uint8_t>(source[x] >> 8);
            row[x * 3 + 2] = static_cast<std::uint8_t>(source[x]);
        }
        // FilterRow appends, so the previous row must go first.
        filtered.clear();
        FilterRow(row, above, filtered);
        // The current row becomes the next one's reference without a copy; the old buffer is
        // overwritten in full.
        row.swap(above);
        stream.next_in = filtered.data();
        stream.avail_in = static_cast<uInt>(filtered.size());
        const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        // A full buffer may mean that more output waits, so deflate runs again. On the last row it
        // must also reach the stream's end, or the data would lack its tail.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            deflated.insert(deflated.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    // Reached after a failure too, since the loops are left by ok and not by a return; it frees
    // zlib's state.
    deflateEnd(&stream);
    if (!ok)
        return Fail(reason, "compression failed");

    png.assign("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    AppendU32(header, static_cast<std::uint32_t>(width));
    AppendU32(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, which would otherwise end the string early.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, adaptive filters, not interlaced
    AppendChunk(png, "IHDR", reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
    // 150000 compressed bytes become chunks of 65536, 65536 and 18928.
    for (std::size_t at = 0; at < deflated.size(); at += kMaxChunkData)
        AppendChunk(png, "IDAT", deflated.data() + at, std::min(kMaxChunkData, deflated.size() - at));
    AppendChunk(png, "IEND", nullptr, 0);
    return true;
}

bool WritePngFile(const std::string& utf8Path, int width, int height, const std::uint32_t* pixels,
                  std::string* reason) {
    std::string png;
    if (!EncodePng(width, height, pixels, png, reason))
        return false;
    // The span only views png, which lives until the call is over.
    const kio::FileSaveOutcome saved =
        kio::SaveFile(utf8Path, std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    if (saved.result != kio::FileSaveResult::Saved)
        return Fail(reason, SaveFailure(saved));
    return true;
}
