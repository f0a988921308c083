#pragma once
// kio-estimate: the estimation core for scripts, quotes and checks. It reads kio.ini and the
// selected speed table file of a folder and prints the pass speeds, the pass times and the
// total, or one slice of the table. Unlike the window it reports every problem and exits
// non-zero; it never creates or writes a file.

#include "ExitStatus.h"
#include "Rules.h"
#include "StartupFile.h"

#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <variant>

namespace kio {

enum class EstimateOutput { Text, Json, Slice, Help, Version };

struct EstimateOptions {
    std::string dir; // empty: the current folder
    // Selection arguments as given (an entry's bytes, its text or "#N"), indexed by StartupList;
    // unset: default.
    std::array<std::optional<std::string>, kListKeyCount> selections;
    int opening = kDefaultOpening;
    double length = 0;
    double corners = 0;
    double holes = 0;
    bool hours = false;
    EstimateOutput output = EstimateOutput::Text;
};

struct UsageError {
    std::string message;
};

std::variant<EstimateOptions, UsageError> ParseEstimateArgs(std::span<const std::string> args);

// Runs parsed options; returns the exit status.
int RunEstimate(const EstimateOptions& options, std::ostream& out, std::ostream& err);

// Parses the arguments (without the program name) and runs them; returns the exit status.
int RunEstimateTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

std::string EstimateHelp();
std::string EstimateVersion(); // one line, without its line end

} // namespace kio
