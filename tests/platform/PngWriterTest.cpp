// PNG files of window pictures: read back by a decoder of its own here (chunks and their CRCs,
// inflate, all five row filters), and saved so that a failed write leaves the old file.

#include "internal/PngWriter.h"

#include "Utf8Path.h"
#include "core/TableFileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// PNG stores its integers with the most significant byte first, so each turn moves the earlier
// bytes up by eight bits: 00 00 01 2C gives 1, then 1 * 256 + 44 = 300. at() throws when fewer
// than four bytes are left, so a cut-off file fails the test instead of being read past its end.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

// chunkTypes keeps the order of the file, so a test can check the first and last chunk and count
// the IDATs. pixels run row by row from the top as 0xRRGGBB, the layout Pixels() makes, so both
// vectors compare directly.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::string> chunkTypes;
    std::vector<std::uint32_t> pixels;
};

// Picks the neighbour nearest to left + up - upLeft. Ties go to left, then to up, and must fall as
// in the encoder or the rows drift apart. With left 10, up 20 and upLeft 15 the estimate is 15,
// the distances are 5, 5 and 0, and upLeft wins.
int PaethOf(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int a = std::abs(estimate - left);
    const int b = std::abs(estimate - up);
    const int c = std::abs(estimate - upLeft);
    return a <= b && a <= c ? left : (b <= c ? up : upLeft);
}

// Decodes an 8-bit RGB, non-interlaced PNG file; fails the test where the file is not one.
Decoded Decode(const std::string& png) {
    Decoded image;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string idat;
    std::size_t at = 8;
    // A chunk takes at least 12 bytes: length, type and CRC of four each, with the data between
    // type and CRC.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = BigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        // The CRC covers the type and the data but not the length field, so it starts 4 bytes into
        // the chunk and runs for 4 + length bytes.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), static_cast<uInt>(4 + length)));
        EXPECT_EQ(BigEndian(png, at + 8 + length), crc) << type;
        image.chunkTypes.push_back(type);
        if (type == "IHDR") {
            image.width = static_cast<int>(BigEndian(data, 0));
            image.height = static_cast<int>(BigEndian(data, 4));
            EXPECT_EQ(data.substr(8), std::string("\x08\x02\x00\x00\x00", 5)); // 8-bit RGB, not interlaced
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream that may be cut anywhere, so they are
            // joined before anything is inflated.
            idat += data;
        }
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());

    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    // Each row has one filter byte in front. The spare byte at the end lets a stream that is one
    // byte too long inflate and then fail the size check: a 1 x 1 picture gets 5 bytes, of which
    // exactly 4 may be used.
    std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(image.height) + 1);
    // zlib's sizes are 32 bits wide on Windows.
    auto rawSize = static_cast<uLongf>(raw.size());
    EXPECT_EQ(
        uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), static_cast<uLong>(idat.size())),
        Z_OK);
    EXPECT_EQ(rawSize, raw.size() - 1);

    // The filters take the row above the first one as zeros.
    std::vector<std::uint8_t> above(stride, 0);
    std::vector<std::uint8_t> row(stride);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* line = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
        for (std::size_t i = 0; i < stride; ++i) {
            // Three bytes back is the same colour channel of the pixel to the left; the first
            // pixel of a row has none and counts as 0.
            const int left = i >= 3 ? row[i - 3] : 0;
            const int up = above[i];
            const int upLeft = i >= 3 ? above[i - 3] : 0;
            // All five predictions are worked out and the row's filter byte picks one: none, left,
            // up, average, Paeth. The average is taken in int, so 200 and 100 give 150 without
            // wrapping at 256. A filter byte above 4 makes at() throw.
            const int predicted =
                std::array<int, 5>{0, left, up, (left + up) / 2, PaethOf(left, up, upLeft)}.at(line[0]);
            // The sum wraps at 256 as the filters require: a stored 250 with a prediction of 10
            // gives 260, kept as 4.
            row[i] = static_cast<std::uint8_t>(line[i + 1] + predicted);
        }
        for (std::size_t x = 0; x < stride; x += 3)
            image.pixels.push_back(std::uint32_t{row[x]} << 16 | std::uint32_t{row[x + 1]} << 8 | row[x + 2]);
        // The next row is predicted from the decoded bytes, not from the filtered ones in the
        // stream.
        above = row;
    }
    return image;
}

// name becomes the last part of the test's name, so it must be unique in the suite and hold only
// letters and digits.
struct ImageCase {
    const char* name;
    int width;
    int height;
    enum { Flat, Gradient, Noise } fill;
};

// Gives the same picture on every call, since the generator has a fixed seed; a failing noise case
// can therefore be repeated. The dimensions must be positive, as both divide or size the result.
std::vector<std::uint32_t> Pixels(const ImageCase& image) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    std::mt19937 random(7);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto x = static_cast<std::uint32_t>(i % image.width);
        const auto y = static_cast<std::uint32_t>(i / image.width);
        switch (image.fill) {
        case ImageCase::Flat:
            pixels[i] = 0xF0F0F0;
            break;
        case ImageCase::Gradient: // window-like: flat areas, edges and a diagonal shade
            // Each channel is cut to 8 bits before it is shifted, so none spills into the next. In
            // a picture 97 wide, index 100 is x 3, y 1 and gives 0x0F0304.
            pixels[i] = (x * 5 & 0xFF) << 16 | (y * 3 & 0xFF) << 8 | ((x + y) & 0xFF);
            break;
        case ImageCase::Noise:
            pixels[i] = random() & 0xFFFFFF;
            break;
        }
    }
    return pixels;
}

class PngRoundTripTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(PngRoundTripTest, DecodesToThePixelsWritten) {
    const ImageCase& image = GetParam();
    const std::vector<std::uint32_t> pixels = Pixels(image);
    std::string png;
    std::string reason;
    ASSERT_TRUE(EncodePng(image.width, image.height, pixels.data(), png, &reason)) << reason;
    const Decoded decoded = Decode(png);
    EXPECT_EQ(decoded.width, image.width);
    EXPECT_EQ(decoded.height, image.height);
    EXPECT_EQ(decoded.chunkTypes.front(), "IHDR");
    EXPECT_EQ(decoded.chunkTypes.back(), "IEND");
    if (image.fill == ImageCase::Noise) {
        // Makes sure that this case really covers a picture split over several chunks, and with it
        // the joining in Decode.
        EXPECT_GT(std::count(decoded.chunkTypes.begin(), decoded.chunkTypes.end(), "IDAT"), 1);
    }
    EXPECT_TRUE(decoded.pixels == pixels);
}

// Noise of 200 x 200 deflates to more than one IDAT chunk.
INSTANTIATE_TEST_SUITE_P(Images, PngRoundTripTest,
                         ::testing::Values(ImageCase{"OnePixel", 1, 1, ImageCase::Gradient},
                                           ImageCase{"OneRow", 300, 1, ImageCase::Gradient},
                                           ImageCase{"OneColumn", 1, 300, ImageCase::Gradient},
                                           ImageCase{"FlatDialog", 640, 480, ImageCase::Flat},
                                           ImageCase{"Gradient", 97, 61, ImageCase::Gradient},
                                           ImageCase{"Noise", 200, 200, ImageCase::Noise}),
                         [](const ::testing::TestParamInfo<ImageCase>& test) { return std::string(test.param.name); });

TEST(PngWriterTest, FlatWindowAreasCompress) {
    const std::vector<std::uint32_t> pixels = Pixels({"FlatDialog", 640, 480, ImageCase::Flat});
    std::string png;
    ASSERT_TRUE(EncodePng(640, 480, pixels.data(), png, nullptr));
    // Unpacked, the rows take 480 * (640 * 3 + 1) = 922,080 bytes, so the limit asks for a ratio
    // of about 225 to 1.
    EXPECT_LT(png.size(), 4096u);
}

TEST(PngWriterTest, SizesNoPngHoldsAreRefused) {
    const std::uint32_t pixel = 0;
    struct Case {
        int width;
        int height;
        const std::uint32_t* pixels;
    };
    // Only one pixel lies behind the pointer, so a size must be refused before any pixel is read.
    // In the last case a row would need 0x7FFFFFFF * 3 bytes, which does not fit in 32 bits.
    for (const Case& c : {Case{0, 1, &pixel}, Case{1, 0, &pixel}, Case{-1, 1, &pixel}, Case{1, 1, nullptr},
                          Case{0x7FFFFFFF, 1, &pixel}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string png = "untouched";
        std::string reason;
        EXPECT_FALSE(EncodePng(c.width, c.height, c.pixels, png, &reason));
        EXPECT_EQ(reason, "the picture's size is not one a PNG file can hold");
        EXPECT_FALSE(WritePngFile("never.png", c.width, c.height, c.pixels, &reason));
        // The refusal has to come before the file is created, or an empty one would be left in the
        // working directory.
        EXPECT_FALSE(std::filesystem::exists("never.png"));
    }
}

class PngFileTest : public ::testing::Test {
protected:
    // Binary mode keeps Windows from changing line ends, so the comparison is byte for byte. A
    // file that cannot be opened reads as an empty string.
    static std::string FileBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Lists everything in the folder, so a temporary file left behind by a write shows up. The
    // order of a directory listing is not fixed; the tests compare it only where one entry is
    // expected.
    std::vector<std::filesystem::path> Entries() const {
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            names.push_back(entry.path().filename());
        return names;
    }

    kio::testing::TemporaryFolder m_folder{"kio-png"};
    const std::vector<std::uint32_t> m_pixels = Pixels({"Gradient", 97, 61, ImageCase::Gradient});
};

TEST_F(PngFileTest, ReplacesAnOldFileUnderAChineseName) {
    const std::filesystem::path path = m_folder.Path() / kio::PathFromUtf8("截图.png");
    // The temporary stream closes the file at the end of the statement, before the writer replaces
    // it.
    std::ofstream(path) << "old";
    std::string reason;
    ASSERT_TRUE(WritePngFile(kio::Utf8FromPath(path), 97, 61, m_pixels.data(), &reason)) << reason;
    std::string expected;
    ASSERT_TRUE(EncodePng(97, 61, m_pixels.data(), expected, nullptr));
    EXPECT_EQ(FileBytes(path), expected);
    EXPECT_EQ(Entries(), std::vector<std::filesystem::path>{path.filename()});
}

TEST_F(PngFileTest, MissingFolderIsNamedInTheReason) {
    std::string reason;
    EXPECT_FALSE(
        WritePngFile(kio::Utf8FromPath(m_folder.Path() / "gone" / "shot.png"), 97, 61, m_pixels.data(), &reason));
    // rfind from position 0 can match only at the very start, so this tests the prefix and leaves
    // the rest of the reason open.
    EXPECT_EQ(reason.rfind("cannot create the file: ", 0), 0u) << reason;
}

TEST_F(PngFileTest, FailedWriteLeavesTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "no file-size limit to make a write fail on Windows";
#else
    const std::filesystem::path path = m_folder.Path() / "shot.png";
    std::ofstream(path) << "old";
    std::string reason;
    bool written = true;
    {
        // The limit object lives for this one call and is destroyed at the closing brace, before
        // the checks below.
        const kio::FileSizeLimit limit(100);
        written = WritePngFile(path.string(), 97, 61, m_pixels.data(), &reason);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(reason.rfind("cannot write the file: ", 0), 0u) << reason;
    EXPECT_EQ(FileBytes(path), "old");
    // The failed write must also leave no partial file beside the old one.
    EXPECT_EQ(Entries(), std::vector<std::filesystem::path>{"shot.png"});
#endif
}

} // namespace
