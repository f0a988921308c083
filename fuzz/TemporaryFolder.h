#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes; a harness keeps one for its whole run.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace kio::fuzz {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace kio::fuzz
