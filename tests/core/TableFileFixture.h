#pragma once
// A fresh current folder for tests of table files, whose names resolve against the current
// folder, and helpers to read and write the bytes of the files in it.

#include "SpeedTable.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace kio {

#ifndef _WIN32

// Lowers the largest file this process may write; the signal that would end it is ignored,
// so a write beyond the limit fails with EFBIG. Works for root too, unlike permissions.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};
#endif

class TableFileFixture : public ::testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;

    static Bytes FileBytes(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteFile(const std::string& name, const Bytes& bytes) {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static std::vector<std::string> FolderEntries(const std::filesystem::path& folder = ".") {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static Bytes ImageBytes(const SpeedTable& table) {
        const TableImage image = table.Image();
        return {image.begin(), image.end()};
    }

    testing::TemporaryFolder m_temporary{"kio-table-file"};
    const std::filesystem::path& m_folder = m_temporary.Path();
    testing::CurrentFolder m_current{m_folder};
};

} // namespace kio
