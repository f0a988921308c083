#include "LastDataFolder.h"

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace kio {
namespace {

// Longer than any folder name the system accepts (PATH_MAX), so a longer file is not ours.
constexpr std::size_t kMaxFileBytes = 8192;

bool IsFolderName(std::string_view name) {
    return name.starts_with('/') && name.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    // Closes now, reporting what close reports (a late write error on some file systems).
    int Close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string LastDataFolderFile(const char* xdgConfigHome, const char* home) {
    std::string base;
    if (xdgConfigHome && xdgConfigHome[0] == '/') {
        base = xdgConfigHome;
    } else if (home && home[0] != '\0') {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    return base + "/kio/last-folder";
}

std::optional<std::string> ReadLastDataFolder(const std::string& file) {
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return std::nullopt;
    std::string text(kMaxFileBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.Get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > kMaxFileBytes)
        return std::nullopt;
    text.resize(got);
    if (text.ends_with('\n'))
        text.pop_back();
    if (!IsFolderName(text))
        return std::nullopt;
    return text;
}

int WriteLastDataFolder(const std::string& file, const std::string& folder) {
    if (!IsFolderName(folder) || file.empty())
        return EINVAL;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error)
        return error.value();

    std::string temporary = file + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    if (!WriteAll(fd.Get(), folder + "\n") || ::fsync(fd.Get()) != 0 || fd.Close() != 0 ||
        ::rename(temporary.c_str(), file.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        return failure;
    }
    // Makes the rename durable; a folder that cannot be synced is no reason to fail.
    const Descriptor folderFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.Get() >= 0)
        ::fsync(folderFd.Get());
    return 0;
}

} // namespace kio
