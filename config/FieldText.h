#pragma once
// Small text helpers shared by the line-based readers of the data folder's settings files.

#include <string>
#include <string_view>

namespace kio {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text without its leading and trailing blanks and tabs.
inline std::string_view StripBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A value as messages show it: in single quotes.
inline std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace kio
