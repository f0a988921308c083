#pragma once
// File names travel through kio as UTF-8 bytes on Windows and as the system's bytes elsewhere.
// A std::filesystem::path made from a narrow string would widen those bytes by the system's
// code page on Windows, so every path is made and read back here.

#include <filesystem>
#include <string>
#include <string_view>

namespace kio {

std::filesystem::path PathFromUtf8(std::string_view name);
std::string Utf8FromPath(const std::filesystem::path& path);

#ifdef _WIN32
// UTF-16 for the wide Windows calls, and back; unpaired halves become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
#endif

} // namespace kio
