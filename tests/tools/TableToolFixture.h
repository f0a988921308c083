#pragma once
// A data folder for kio-table: a kio.ini, an administrator password "secret", and tables
// written as raw images; the tool runs in-process with a scripted password.

#include "SpeedTable.h"
#include "TableTool.h"

#include "Utf8Path.h"
#include "support/FileNames.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kio::testing {

namespace fs = std::filesystem;

struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
    int passwordReads = 0;
};

class TableToolFixture : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "secret";

    void SetUp() override {
        // Trim entries 0 … 2 only; thickness entries 10 … 200, with a comma and a quote in two
        // of them so the CSV must quote them.
        std::string ini = "0 M 1 0.1 1 0.2 1 0.3 2 S 3 t0 3 t1 3 t\"2\"\n";
        for (int row = 0; row < kThicknessCount; ++row)
            ini += "4 " + (row == 3 ? std::string("40,5") : std::to_string((row + 1) * 10)) + "\n";
        WriteFile("kio.ini", ini + "99\n");
        static const std::string hash = *HashAdminPassword(kPassword);
        WriteFile(kAdminPasswordFileName, hash + "\n");
    }

    fs::path Path(const std::string& name) const { return m_dir / PathFromUtf8(name); }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream file(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    void WriteTable(const std::string& name, const SpeedTable& table) const {
        const auto image = table.Image();
        WriteFile(name, std::string(image.begin(), image.end()));
    }

    // Runs the tool; file arguments are given as names in the fixture folder by the caller.
    ToolResult Run(const std::vector<std::string>& args, std::optional<std::string> password = kPassword,
                   bool terminal = true) const {
        ToolResult result;
        std::ostringstream out;
        std::ostringstream err;
        const SecretReader reader = [&](const char*, std::string& line) {
            ++result.passwordReads;
            if (!password)
                return false;
            line = *password;
            return true;
        };
        result.status = RunTableTool(args, TableToolIo{out, err, reader, terminal});
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    std::string P(const std::string& name) const { return Utf8FromPath(Path(name)); }

    TemporaryFolder m_temporary{"kio-table"};
    const fs::path& m_dir = m_temporary.Path();
};

} // namespace kio::testing
