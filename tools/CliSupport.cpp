/*
 * Sets up CLI11 parsers alike and puts what goes wrong into uniform words. SetUpParser comes
 * before parsing; a thrown ParseError goes through UsageMessage, while arguments the parser left
 * over go to ExtrasProblem. Numbers are checked by NumberArgument during parsing and converted by
 * ReadNumberArgument afterwards.
 */
#include "CliSupport.h"
#include "NumberText.h"

#include <algorithm>

namespace kio {
namespace {

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Characters, as the window counts them in an edit: UTF-8 lead bytes, not bytes.
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

// Length is tested first, so an overlong argument is reported as such even when it is no number.
std::optional<std::string> NumberArgumentProblem(std::string_view text) {
    if (CharacterCount(text) > kScreenNumberMaxChars) {
        return Quoted(text) + " is longer than " + std::to_string(kScreenNumberMaxChars) + " characters";
    }
    if (!ReadScreenNumber(text)) {
        return Quoted(text) + " is not a number";
    }
    return std::nullopt;
}

double ReadNumberArgument(std::string_view text) {
    return ReadScreenNumber(text).value_or(0.0);
}

CLI::Validator NumberArgument() {
    // CLI11 takes an empty string from a check as success.
    return {[](const std::string& text) { return NumberArgumentProblem(text).value_or(std::string()); }, "", "NUMBER"};
}

void SetUpParser(CLI::App& app, const std::string& version) {
    // Without this CLI11 would throw for unknown arguments itself, and ExtrasProblem would have
    // nothing to report.
    app.allow_extras(true);
    // CLI11 takes /word for an option on Windows; here it is a path, as on Linux.
    app.allow_windows_style_options(false);
    app.set_help_flag("-h,--help");
    app.set_version_flag("--version", version);
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

std::string UsageMessage(const CLI::ParseError& error) {
    std::string what = error.what();
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        return "option " + what; // "--name: problem"
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        constexpr std::string_view kOverride = " was given a disallowed flag override";
        if (what.ends_with(kOverride)) {
            // The name is what stands before the fixed ending: "hours" becomes "option --hours
            // takes no value".
            return "option --" + what.substr(0, what.size() - kOverride.size()) + " takes no value";
        }
        const std::size_t colon = what.find(": ");
        if (colon != std::string::npos && what.ends_with(" missing")) {
            // Only the part before the first ": " is kept, so "--length: 1 required NUMBER
            // missing" becomes "option --length needs a value".
            return "option " + what.substr(0, colon) + " needs a value";
        }
    }
    return what;
}

std::optional<std::string> ExtrasProblem(const std::vector<std::string>& remaining) {
    bool optionsEnded = false;
    for (const auto& argument : remaining) {
        // Only the first "--" is a separator; a second one is reported as an unexpected argument.
        if (argument == "--" && !optionsEnded) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.starts_with("--")) {
            // The value is cut off: "--foo=3" is reported as '--foo'. Without "=" the whole
            // argument is kept.
            return "unknown option " + Quoted(argument.substr(0, argument.find('=')));
        } else {
            return "unexpected argument " + Quoted(argument);
        }
    }
    return std::nullopt;
}

} // namespace kio
