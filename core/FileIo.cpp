/*
 * Joins and splits path names as plain text, without asking the file system.
 */
#include "FileIo.h"

namespace kio {
namespace {

#ifdef _WIN32
constexpr const char* kSlashes = "/\\";
#else
constexpr const char* kSlashes = "/";
#endif

} // namespace

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    const bool slashed = std::string_view(kSlashes).find(folder.back()) != std::string_view::npos;
    // No second slash is added: "/" and "a" give "/a".
    return slashed ? folder + name : folder + "/" + name;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSlashes);
    if (slash == std::string::npos)
        return ".";
    // A slash at position 0 is the root itself and must stay, or "/a" would give an empty folder.
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSlashes);
    // A path ending in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace kio
