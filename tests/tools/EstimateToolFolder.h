#pragma once
// A data folder of its own for each kio-estimate test: files are written into it and the tool
// runs on it, its output and status caught.

#include "Estimate.h"

#include "Utf8Path.h"
#include "support/FileNames.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kio {

struct ToolResult {
    int status;
    std::string out;
    std::string err;
};

// Runs kio-estimate with these arguments, as from a shell.
inline ToolResult RunEstimate(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunEstimateTool(args, out, err);
    return {status, out.str(), err.str()};
}

class EstimateToolFolder : public ::testing::Test {
protected:
    explicit EstimateToolFolder(const char* name) : m_temporary(name) {}

    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dir / PathFromUtf8(name), std::ios::binary) << bytes;
    }

    // Runs the tool on this folder.
    ToolResult Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--dir", Utf8FromPath(m_dir)});
        return RunEstimate(args);
    }

    testing::TemporaryFolder m_temporary;
    const std::filesystem::path& m_dir = m_temporary.Path();
};

} // namespace kio
