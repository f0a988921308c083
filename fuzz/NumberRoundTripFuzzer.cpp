// Number write and read on any binary64 value (the input's first 8 bytes). A finite value is
// written as the C library's "%.15g" writes it rounded away from zero on a tie, with a
// three-digit exponent, and its list cell as "%2.1f" writes it; the text reads back as the value
// rounded to 15 significant digits, which writes the same text again. Negative zero is written
// "0", which reads as zero; infinities and nan get texts that the read refuses.

#include "FuzzCheck.h"
#include "NumberText.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// printf in a rounding mode: glibc rounds the exact decimal expansion in the current mode.
std::string Printf(const char* format, int precision, double value, int mode) {
    std::fesetround(mode);
    char buffer[512]; // 309 integer digits of the largest value, and a few more
    std::snprintf(buffer, sizeof buffer, format, precision, value);
    std::fesetround(FE_TONEAREST);
    return buffer;
}

// True when a positive value lies exactly halfway between two texts with the given number of
// digits after the point: with one digit more it is exact (rounding down and up agree) and ends in 5.
bool IsTie(char conversion, int precision, double magnitude) {
    const char* format = conversion == 'e' ? "%.*e" : "%.*f";
    const std::string down = Printf(format, precision + 1, magnitude, FE_DOWNWARD);
    if (down != Printf(format, precision + 1, magnitude, FE_UPWARD))
        return false;
    const std::size_t last = conversion == 'e' ? down.find('e') - 1 : down.size() - 1;
    return down[last] == '5';
}

// "%.15g" with ties away from zero and exponents of at least three digits.
std::string ScreenText(double value) {
    const double magnitude = std::fabs(value);
    // 15 significant digits are 14 after the point of the scientific form.
    const int mode = IsTie('e', 14, magnitude) ? FE_UPWARD : FE_TONEAREST;
    std::string text = (value < 0 ? "-" : "") + Printf("%.*g", 15, magnitude, mode);
    const auto e = text.find('e');
    if (e != std::string::npos && text.size() - (e + 2) < 3)
        text.insert(e + 2, 3 - (text.size() - (e + 2)), '0');
    return text;
}

// "%2.1f" with ties away from zero; never shorter than two characters anyway.
std::string ListText(double value) {
    const double magnitude = std::fabs(value);
    const int mode = IsTie('f', 1, magnitude) ? FE_UPWARD : FE_TONEAREST;
    return (value < 0 ? "-" : "") + Printf("%.*f", 1, magnitude, mode);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double))
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);

    const std::string text = kio::FormatScreenNumber(value);
    const std::string cell = kio::FormatListCell(value);
    const auto read = kio::ReadScreenNumber(text);
    if (std::isnan(value) || std::isinf(value)) {
        const char* expected = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
        KIO_FUZZ_REQUIRE(text == expected && cell == expected && !read);
        return 0;
    }
    if (value == 0.0) {
        KIO_FUZZ_REQUIRE(text == "0" && read && std::bit_cast<std::uint64_t>(*read) == 0);
        return 0;
    }

    KIO_FUZZ_REQUIRE(text == ScreenText(value));
    KIO_FUZZ_REQUIRE(cell == ListText(value));
    KIO_FUZZ_REQUIRE(text.size() <= kio::kScreenNumberMaxChars);
    KIO_FUZZ_REQUIRE(read && kio::FormatScreenNumber(*read) == text);
    // Half a unit in the 15th significant digit, and the read's own rounding.
    KIO_FUZZ_REQUIRE(std::fabs(*read - value) <=
                     std::fabs(value) * 5.2e-15 + std::numeric_limits<double>::denorm_min());
    return 0;
}
