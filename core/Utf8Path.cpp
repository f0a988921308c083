/*
 * Converts file names between byte strings and filesystem paths: through UTF-16 on Windows, byte
 * for byte elsewhere.
 */
#include "Utf8Path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kio {

#ifdef _WIN32

std::wstring WideFromUtf8(std::string_view text) {
    // Windows fails a conversion of length zero, so empty text is answered here.
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    // The first call only measures, the second fills. With an explicit length no terminating NUL
    // is counted, so the result has exactly the converted units.
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), wide);
    return out;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int narrow = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(narrow), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), narrow, nullptr, nullptr);
    return out;
}

std::filesystem::path PathFromUtf8(std::string_view name) {
    return {WideFromUtf8(name)};
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    // A path's native string is wide on Windows, so no code page comes between.
    return Utf8FromWide(path.native());
}

#else

// The bytes stay exactly as the system gave them: a GBK name on Linux is no UTF-8.
std::filesystem::path PathFromUtf8(std::string_view name) {
    return {std::string(name)};
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return path.native();
}

#endif

} // namespace kio
