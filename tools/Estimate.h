#pragma once
// kio-estimate: the estimation core for scripts, quotes and checks. It reads kio.ini and the
// selected speed table file of a folder and prints the pass speeds, the pass times and the
// total, or one slice of the table. Unlike the window it reports every problem and exits
// non-zero; it never creates or writes a file.

#include "EstimatePart.h"
#include "EstimateQuote.h"
#include "ExitStatus.h"
#include "MachiningTime.h"
#include "Rules.h"
#include "StartupFile.h"

#include "UnusualSpeed.h"

#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <variant>

namespace kio {

enum class EstimateOutput { Text, JsonText, Slice, Help, Version };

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
    EstimatePart part;
    EstimateOutput output = EstimateOutput::Text;
    QuoteRequest quote;
    std::string batch; // a file of jobs to estimate and quote instead of one job
};

struct UsageError {
    std::string message;
};

std::variant<EstimateOptions, UsageError> ParseEstimateArgs(std::span<const std::string> args);

// Runs parsed options; returns the exit status.
int RunEstimate(const EstimateOptions& options, std::ostream& out, std::ostream& err);

// Parses the arguments (without the program name) and runs them; returns the exit status.
int RunEstimateTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// One job's selection: the machine entry, the table file's name and the record's indexes.
struct JobSelection {
    std::string machine;   // the machine entry as read, for its rates
    std::string table;     // the table file's name for the file layer (StartupSettings::TableFileName)
    std::string tableText; // and as read
    int trim = 0;
    int thickness = 0;
};

// The selection that the arguments (an entry's bytes, its text or "#N"; unset: default) make,
// or every problem with it, one a line.
std::variant<JobSelection, std::string>
SelectJob(const StartupSettings& settings, const std::array<std::optional<std::string>, kListKeyCount>& selections);

// The warning for a table that holds speeds which are almost surely typing errors.
std::string UnusualSpeedsWarning(const std::string& table, const std::vector<UnusualSpeedAt>& unusual);

// The times as the window computes them; the total in hours when hours is set.
MachiningTimes EstimateTimes(const PassSpeeds& speeds, double length, double corners, double holes, bool hours);

// Estimates and quotes every job of options.batch (Estimate.h's batch format); returns the exit status.
int RunEstimateBatch(const EstimateOptions& options, std::ostream& out, std::ostream& err);

std::string EstimateHelp();
std::string EstimateVersion(); // one line, without its line end

} // namespace kio
