#pragma once
// Argument parsing pieces that kio's command-line programs share on top of CLI11.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kio {

// A number argument is read by the window's rule (NumberText.h), but never cut: the window's
// edits hold 31 characters, and reading only the start of a longer argument would give a
// different number silently. Returns what is wrong, or nothing.
std::optional<std::string> NumberArgumentProblem(std::string_view text);
double ReadNumberArgument(std::string_view text); // after the check has passed

// CLI11 check for NUMBER options, with NumberArgumentProblem's words.
CLI::Validator NumberArgument();

// A parser with the behaviour every kio program documents: "--option VALUE" or
// "--option=VALUE", the last one given counts, flags take no value, "--" ends the options,
// -h and --help ask for help and --version for the version. Unknown arguments are left for
// ExtrasProblem so that they are reported in our words.
void SetUpParser(CLI::App& app, const std::string& version);

// Turns a parse error into one line for standard error.
std::string UsageMessage(const CLI::ParseError& error);

// What the parser did not take, in words ("unknown option '--x'", "unexpected argument 'y'"),
// or nothing. Everything after "--" is an argument, even when it looks like an option.
std::optional<std::string> ExtrasProblem(const std::vector<std::string>& remaining);

} // namespace kio
