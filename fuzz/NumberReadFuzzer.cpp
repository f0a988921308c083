// The screen's number read rule on any text, against the C library's strtod, which the rule is
// made of: the value strtod reads from the first 31 characters, refused when anything but blanks
// and tabs follows it, when it is zero and the text (after blanks and tabs) does not begin with
// '0', and when it is beyond the binary64 range, except that the largest value's own text and
// those up to it read as the largest value.

#include "FuzzCheck.h"
#include "NumberText.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::optional<double> StrtodRule(std::string_view text) {
    std::string copy(text.substr(0, kio::kScreenNumberMaxChars));
    std::size_t pos = 0;
    while (pos < copy.size() && IsBlank(copy[pos]))
        ++pos;
    const char first = pos < copy.size() ? copy[pos] : '\0';
    // This strtod also reads hexadecimal, infinity and nan; the rule reads none of them, and none
    // of their letters can stand in a text the rule accepts.
    if (copy.find_first_of("xXiInN") != std::string::npos)
        return std::nullopt;
    // The rule's exponent letters d and D are strtod's e.
    for (char& c : copy) {
        if (c == 'd' || c == 'D')
            c = 'e';
    }
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    pos = static_cast<std::size_t>(end - copy.c_str());
    while (pos < copy.size() && IsBlank(copy[pos]))
        ++pos;
    if (pos != copy.size() || (value == 0.0 && first != '0'))
        return std::nullopt;
    if (std::isinf(value)) {
        // The largest values are written 1.79769313486232e+308, just beyond the range: that text
        // and any that rounds to no more than it as a long double (64 significant bits here)
        // read as the largest value, so every value written reads back.
        const long double largestText = std::strtold("1.79769313486232e308", nullptr);
        const long double wide = std::strtold(copy.c_str(), nullptr);
        if (std::fabs(wide) > largestText)
            return std::nullopt;
        return std::copysign(std::numeric_limits<double>::max(), value);
    }
    return value;
}

bool Same(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b)
        return !a && !b;
    return std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> value = kio::ReadScreenNumber(text);
    KIO_FUZZ_REQUIRE(Same(value, StrtodRule(text)));
    KIO_FUZZ_REQUIRE(!value || std::isfinite(*value));
    return 0;
}
