#pragma once
// Speeds as text that reads back to the same binary64, bit for bit: for files a spreadsheet
// keeps (CSV, JSON, the clipboard), where the screen's 15 digits would lose the last bits.

#include <optional>
#include <string>
#include <string_view>

namespace kio {

// The shortest decimal that reads back to the same value ("0.1", "-0", "5e-324",
// "1.7976931348623157e+308"); "inf", "-inf", "nan" for infinities and the usual quiet NaN.
// Any other NaN keeps its bits as "nan(0x" and sixteen hex digits ")".
std::string FormatExactNumber(double value);

enum class NumberTextError {
    NotANumber, // empty, or not a decimal number, inf or nan
    OutOfRange, // a decimal whose magnitude is beyond the largest value or too small to hold
};

struct ExactNumberRead {
    std::optional<double> value;
    NumberTextError error = NumberTextError::NotANumber; // when there is no value
};

// Reads what FormatExactNumber writes and what spreadsheets write: blanks around the number,
// an optional sign ('+' too), digits with an optional '.', an optional exponent; "inf",
// "infinity" and "nan" in any letter case. A decimal comma is not a number, so a
// locale's "1,5" is refused rather than read as something else.
ExactNumberRead ReadExactNumber(std::string_view text);

} // namespace kio
