#pragma once
// Names and texts of outside files: UTF-8, or GBK (GB18030) as Chinese CAD programs save them.

#include <string>
#include <string_view>

namespace kio::drawing {

bool IsValidUtf8(std::string_view text);
// DXF's \U+XXXX escapes become UTF-8; text that is not UTF-8 is read as GB18030. Bytes that are
// neither stay as they are.
std::string DecodeDxfText(std::string_view text);

} // namespace kio::drawing
