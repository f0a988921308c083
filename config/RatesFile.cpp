#include "RatesFile.h"

#include "EntryText.h"
#include "FieldText.h"
#include "NumberText.h"
#include "RateFields.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace kio {
namespace {

constexpr std::string_view kMachineRatePrefix = "machine_rate.";

constexpr double kNoLimit = kNoRateLimit;

std::string ReadText(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::optional<double> ReadNumber(std::string_view value, double least, bool leastIncluded, double most,
                                 std::string& problem) {
    if (value.size() > kScreenNumberMaxChars) {
        problem = Quoted(value) + " is longer than " + std::to_string(kScreenNumberMaxChars) + " characters";
        return std::nullopt;
    }
    const auto number = ReadScreenNumber(value);
    if (!number) {
        problem = Quoted(value) + " is not a number";
        return std::nullopt;
    }
    const bool tooSmall = leastIncluded ? *number < least : *number <= least;
    if (tooSmall || *number > most) {
        problem = Quoted(value) + " is out of range: it must be ";
        problem += leastIncluded ? "at least " : "more than ";
        problem += FormatScreenNumber(least);
        if (most < kNoLimit)
            problem += " and at most " + FormatScreenNumber(most);
        return std::nullopt;
    }
    return number;
}

// Applies one "key = value" line; returns what is wrong with it, or nothing.
std::optional<std::string> ApplyLine(std::string_view line, RatesSettings& settings) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return "expected 'key = value' or a '#' comment";
    const std::string_view key = StripBlanks(line.substr(0, equals));
    const std::string_view value = StripBlanks(line.substr(equals + 1));
    if (key.empty())
        return "a key is missing before '='";

    if (key == "shop_name" || key == "currency") {
        (key == "shop_name" ? settings.shopName : settings.rates.currency) = ReadText(value);
        return std::nullopt;
    }
    std::string problem;
    for (const RateField& number : kRateFields) {
        if (key != number.key)
            continue;
        const auto read = ReadNumber(value, number.least, number.leastIncluded, number.most, problem);
        if (!read)
            return std::string(key) + ": " + problem;
        settings.rates.*number.member = *read;
        return std::nullopt;
    }
    if (key.starts_with(kMachineRatePrefix)) {
        const std::string_view machine = StripBlanks(key.substr(kMachineRatePrefix.size()));
        if (machine.empty())
            return "machine_rate. needs a machine entry after the dot";
        const auto read = ReadNumber(value, 0, true, kNoLimit, problem);
        if (!read)
            return std::string(key) + ": " + problem;
        settings.machineRates.insert_or_assign(std::string(machine), *read);
        return std::nullopt;
    }
    return "unknown key " + Quoted(key);
}

} // namespace

Rates RatesSettings::ForMachine(std::string_view machine) const {
    Rates result = rates;
    if (const auto found = machineRates.find(machine); found != machineRates.end())
        result.machineRate = found->second;
    return result;
}

RatesRead ParseRatesText(std::string_view text) {
    RatesRead read;
    // UTF-8 or GBK, decided for the whole file; keys and texts are compared and kept as UTF-8.
    std::string decoded;
    if (DecideTextEncoding(text) == TextEncoding::Gb18030) {
        decoded = DecodeText(text, TextEncoding::Gb18030);
        text = decoded;
    }
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = StripBlanks(line);
        if (line.empty() || line.front() == '#')
            continue;
        if (auto problem = ApplyLine(line, read.settings))
            read.errors.push_back({number, std::move(*problem)});
    }
    return read;
}

RatesRead ReadRatesFile(const std::string& path) {
    RatesRead read;
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        read.source = errno == ENOENT || errno == ENOTDIR ? RatesSource::Missing : RatesSource::Unreadable;
        return read;
    }
    std::string text;
    std::array<char, 4096> buffer;
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0)
        text.append(buffer.data(), count);
    if (std::ferror(file.get())) {
        read.source = RatesSource::Unreadable;
        return read;
    }
    return ParseRatesText(text);
}

std::string DescribeRatesError(const std::string& path, const RatesLineError& error) {
    return path + ":" + std::to_string(error.line) + ": " + error.message;
}

} // namespace kio
