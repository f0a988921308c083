#include "JsonOutput.h"
#include "EntryText.h"

#include <cmath>
#include <cstdint>

namespace kio {

Json JsonNumber(double value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    // Whole numbers within the exact integer range as integers; negative zero keeps its sign.
    constexpr double kExactLimit = 9007199254740992.0; // 2^53
    const bool negativeZero = value == 0.0 && std::signbit(value);
    if (value == std::trunc(value) && std::fabs(value) <= kExactLimit && !negativeZero) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

std::string HexBytes(std::string_view bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0F];
    }
    return hex;
}

void SetJsonText(Json& object, const std::string& name, std::string_view bytes, TextEncoding encoding) {
    object[name] = DecodeText(bytes, encoding);
    object[name + "_hex"] = HexBytes(bytes);
}

std::string JsonLine(const Json& value) {
    // The texts are UTF-8 already; replacing keeps a slip from ending the program.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

} // namespace kio
