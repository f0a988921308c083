#pragma once
// Pieces of JSON text for the command-line tool's output.

#include <string>
#include <string_view>

namespace kio {

// A JSON string literal of a byte string. Valid UTF-8 sequences pass through; every byte that
// is not part of one (texts from kio.ini may be GBK) is written as \u00XX, the character with
// the byte's number, so the output is always valid JSON. Such a text is then only a label:
// the indices that go with it identify the entry exactly.
std::string JsonString(std::string_view bytes);

// The shortest decimal that reads back as the same binary64; null for non-finite values.
std::string JsonNumber(double value);

} // namespace kio
