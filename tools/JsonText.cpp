/*
 * Builds JSON text for byte strings and doubles by hand. JsonString walks its input from the
 * front: Utf8SequenceLength judges what stands there, well-formed multi-byte sequences are copied
 * whole, and a byte that fits none is escaped by its number. Nothing is kept between calls.
 */
#include "JsonText.h"

#include <charconv>
#include <cmath>

namespace kio {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Length of the well-formed UTF-8 sequence at the start of the bytes, 0 if there is none.
std::size_t Utf8SequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // Reads the first byte unchecked, so the bytes must not be empty; JsonString's loop sees to
    // that.
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        secondHigh = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first so that at(1) does not read past a cut-off sequence. E0 80 80 fails
    // here, as E0 needs A0 or more next.
    if (bytes.size() < length || !InRange(at(1), secondLow, secondHigh)) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!InRange(at(i), 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

void AppendUnicodeEscape(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

} // namespace

std::string JsonString(std::string_view bytes) {
    std::string out = "\"";
    while (!bytes.empty()) {
        const auto byte = static_cast<unsigned char>(bytes.front());
        const std::size_t length = Utf8SequenceLength(bytes);
        if (length > 1) {
            out.append(bytes.substr(0, length));
        } else if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || length == 0) {
            AppendUnicodeEscape(out, byte);
        } else {
            out += static_cast<char>(byte);
        }
        bytes.remove_prefix(length > 1 ? length : 1);
    }
    return out + '"';
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[32];
    // to_chars writes no terminating zero, so the string ends where the result points; the
    // shortest form of a double has at most 24 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace kio
