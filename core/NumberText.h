#pragma once
// Number texts as the screen and the list show them, and the screen's number read rule.
// Rounding is done on the exact decimal expansion of the binary64 value, ties away from zero,
// and exponents have at least three digits, whatever the C library does.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kio {

// "%2.1f": one decimal, at least two characters. Negative zero is "0.0"; a negative value that
// rounds to zero is "-0.0", as printf writes it.
std::string FormatListCell(double value);
// A fixed number of decimals (at least 1), rounded as the list rounds; negative zero and a
// negative value that rounds to zero are written without a sign. Non-finite values as below.
std::string FormatFixed(double value, int decimals);
// FormatFixed's text appended, without a string of its own.
void AppendFixed(std::string& text, double value, int decimals);
// "%.*g" with precision 15, three-digit exponents (1e+015, 2.5e-005); negative zero is "0".
// Non-finite values are written "inf", "-inf" and "nan", which ReadScreenNumber refuses.
std::string FormatScreenNumber(double value);
// A sign, 15 digits, a point and "e-308" at most.
using ScreenNumberBuffer = std::array<char, 32>;
// FormatScreenNumber's text at the start of the buffer, without a string of its own.
std::string_view ScreenNumberText(double value, ScreenNumberBuffer& buffer);

// The screen's number read rule over an edit's text: at most its first 31 characters,
// leading blanks and tabs (then any white space, as strtod skips it), an optional sign,
// digits with at most one '.', an optional exponent (e, E, d or D, optional sign, digits),
// trailing blanks and tabs, nothing else. A zero value fails unless the first character after
// the leading blanks is '0'. A magnitude beyond the binary64 range fails, except up to the
// largest value's own text 1.79769313486232e+308, which reads as the largest value; a magnitude
// too small to hold reads as zero.
std::optional<double> ReadScreenNumber(std::string_view text);

inline constexpr std::size_t kScreenNumberMaxChars = 31;

} // namespace kio
