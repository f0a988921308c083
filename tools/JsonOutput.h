#pragma once
// JSON output pieces that kio's command-line programs share on top of nlohmann-json.

#include "EntryText.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace kio {

// Members in the order they are set, as the tools document them.
using Json = nlohmann::ordered_json;

// The number as the shortest decimal that reads back as the same binary64, without a ".0" on
// whole numbers; null for non-finite values, which JSON cannot hold.
Json JsonNumber(double value);

// Lower-case hex of every byte.
std::string HexBytes(std::string_view bytes);

// Sets object[name] to the bytes as text, read in their file's encoding, and object[name + "_hex"]
// to the bytes in hex, so that a script can both show an entry and rebuild it byte for byte.
void SetJsonText(Json& object, const std::string& name, std::string_view bytes, TextEncoding encoding);

// One line of JSON text; never throws.
std::string JsonLine(const Json& value);

} // namespace kio
