#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. CurrentFolder makes it the process's current folder for a while, since table
// and start-up files are resolved against the current folder.

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

namespace kio::testing {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix) : m_path(MakeFolder(prefix)) {}
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& Path() const { return m_path; }

private:
    static std::filesystem::path MakeFolder(const std::string& prefix) {
#ifdef _WIN32
        // No mkdtemp: a random name, made only if nobody has it yet.
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto name = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(name, error))
                return name;
        }
        std::abort();
#else
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
#endif
    }

    std::filesystem::path m_path;
};

class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }

private:
    std::filesystem::path m_previous;
};

} // namespace kio::testing
