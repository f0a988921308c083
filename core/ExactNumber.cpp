/*
 * Turns a double into text and back with its bits intact. Writing deals with NaN and infinity
 * first and leaves finite values to std::to_chars. Reading strips blanks, tries the NaN bit form,
 * takes off the sign, tries the words, and hands std::from_chars only text that has passed a
 * strict decimal check. Both directions share the constants of the NaN form.
 */
#include "ExactNumber.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace kio {
namespace {

constexpr std::string_view kNanBitsPrefix = "nan(0x";
constexpr std::size_t kNanBitsDigits = 16;

// lower must already be in lower case, since only text is folded. The cast matters because
// std::tolower is undefined for negative char values.
bool SameLetters(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Accepts an unsigned decimal that fills the whole text: "5.", ".5" and "1.5e3" pass; "", ".",
// "1e+" and "1,5" fail.
bool IsDecimalSyntax(std::string_view text) {
    std::size_t pos = 0;
    std::size_t digits = 0;
    const auto skipDigits = [&] {
        std::size_t count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            ++pos;
            ++count;
        }
        return count;
    };
    digits += skipDigits();
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        digits += skipDigits();
    }
    if (digits == 0)
        return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        if (skipDigits() == 0)
            return false;
    }
    return pos == text.size();
}

std::optional<double> NanFromBits(std::string_view text) {
    // The length must be 6 + 16 + 1 = 23 before the fixed positions are read. The literal 6 is the
    // length of kNanBitsPrefix and must follow it.
    if (text.size() != kNanBitsPrefix.size() + kNanBitsDigits + 1 || !SameLetters(text.substr(0, 6), kNanBitsPrefix) ||
        text.back() != ')')
        return std::nullopt;
    std::uint64_t bits = 0;
    const char* first = text.data() + kNanBitsPrefix.size();
    const char* last = first + kNanBitsDigits;
    const auto [end, error] = std::from_chars(first, last, bits, 16);
    if (error != std::errc{} || end != last)
        return std::nullopt;
    const auto value = std::bit_cast<double>(bits);
    // Bits that spell an ordinary number are refused: 3ff0000000000000 would be 1.0.
    if (!std::isnan(value))
        return std::nullopt;
    return value;
}

} // namespace

std::string FormatExactNumber(double value) {
    if (std::isnan(value)) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        // Just this one pattern becomes plain "nan"; the same NaN with its sign bit set takes the
        // long form and so keeps its sign.
        if (bits == std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN()))
            return "nan";
        std::array<char, kNanBitsDigits> hex{};
        std::ranges::fill(hex, '0');
        std::array<char, kNanBitsDigits> raw{};
        const auto end = std::to_chars(raw.data(), raw.data() + raw.size(), bits, 16).ptr;
        const auto length = static_cast<std::size_t>(end - raw.data());
        // Right-aligned over zeros, because to_chars writes no leading zeros and the reader
        // insists on sixteen digits.
        std::copy(raw.data(), end, hex.data() + (kNanBitsDigits - length));
        return std::string(kNanBitsPrefix) + std::string(hex.data(), hex.size()) + ")";
    }
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // The longest shortest form, such as "-2.2250738585072014e-308", has 24 characters, so 32 are
    // enough.
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return {buffer.data(), end};
}

ExactNumberRead ReadExactNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // Tried before the sign is removed, since this form carries its sign in the bits;
    // "-nan(0x...)" ends as NotANumber.
    if (const auto nan = NanFromBits(text))
        return {nan};

    // from_chars takes no '+', so the sign is handled here. A second sign, as in "+-5", then fails
    // the syntax check.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (SameLetters(text, "inf") || SameLetters(text, "infinity"))
        return {sign * std::numeric_limits<double>::infinity()};
    if (SameLetters(text, "nan"))
        return {std::copysign(std::numeric_limits<double>::quiet_NaN(), sign)};
    if (!IsDecimalSyntax(text))
        return {std::nullopt, NumberTextError::NotANumber};

    double magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error == std::errc::result_out_of_range)
        return {std::nullopt, NumberTextError::OutOfRange};
    if (error != std::errc{} || end != text.data() + text.size())
        return {std::nullopt, NumberTextError::NotANumber};
    // Negating the parsed magnitude keeps the sign of zero: "-0" gives -0.0.
    return {negative ? -magnitude : magnitude};
}

} // namespace kio
