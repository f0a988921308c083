#include "RatesFile.h"

#include "EntryText.h"
#include "FieldText.h"
#include "FindingText.h"
#include "NumberText.h"
#include "RateFields.h"
#include "ReadFile.h"
#include "TextLines.h"

#include <array>

namespace kio {
namespace {

constexpr std::string_view kMachineRatePrefix = "machine_rate.";

constexpr double kNoLimit = kNoRateLimit;

Finding Problem(FindingCode code, std::vector<std::string> values = {}) {
    return {code, std::move(values), {}};
}

std::string ReadText(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::optional<double> ReadNumber(std::string_view value, double least, bool leastIncluded, double most,
                                 std::optional<Finding>& problem) {
    if (value.size() > kScreenNumberMaxChars) {
        problem = Problem(FindingCode::ValueTooLong, {std::string(value), std::to_string(kScreenNumberMaxChars)});
        return std::nullopt;
    }
    const auto number = ReadScreenNumber(value);
    if (!number) {
        problem = Problem(FindingCode::NotANumber, {std::string(value)});
        return std::nullopt;
    }
    const bool tooSmall = leastIncluded ? *number < least : *number <= least;
    if (tooSmall || *number > most) {
        problem = Problem(leastIncluded ? FindingCode::NumberBelow : FindingCode::NumberNotAbove,
                          {std::string(value), FormatScreenNumber(least)});
        if (most < kNoLimit)
            problem->values.push_back(FormatScreenNumber(most));
        return std::nullopt;
    }
    return number;
}

// The problem of a key's value, with the key as its field.
std::optional<Finding> OfKey(std::string_view key, std::optional<Finding> problem) {
    problem->position.field = std::string(key);
    return problem;
}

// Applies one "key = value" line; returns what is wrong with it, or nothing.
std::optional<Finding> ApplyLine(std::string_view line, RatesSettings& settings) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return Problem(FindingCode::LineNotKeyValue);
    const std::string_view key = StripBlanks(line.substr(0, equals));
    const std::string_view value = StripBlanks(line.substr(equals + 1));
    if (key.empty())
        return Problem(FindingCode::KeyMissing);

    if (key == "shop_name" || key == "currency") {
        (key == "shop_name" ? settings.shopName : settings.rates.currency) = ReadText(value);
        return std::nullopt;
    }
    std::optional<Finding> problem;
    for (const RateField& number : kRateFields) {
        if (key != number.key)
            continue;
        const auto read =
            ReadNumber(RateNumberText(number, value), number.least, number.leastIncluded, number.most, problem);
        if (!read)
            return OfKey(key, std::move(problem));
        settings.rates.*number.member = *read;
        return std::nullopt;
    }
    if (key.starts_with(kMachineRatePrefix)) {
        const std::string_view machine = StripBlanks(key.substr(kMachineRatePrefix.size()));
        if (machine.empty())
            return Problem(FindingCode::MachineEntryMissing);
        const auto read = ReadNumber(value, 0, true, kNoLimit, problem);
        if (!read)
            return OfKey(key, std::move(problem));
        settings.machineRates.insert_or_assign(std::string(machine), *read);
        return std::nullopt;
    }
    return Problem(FindingCode::UnknownKey, {std::string(key)});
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
    // UTF-8 or GBK, decided for the whole file; keys and texts are compared and kept as UTF-8
    // (a stray byte in a file marked UTF-8 included).
    const std::string decoded = DecodeText(text, DecideTextEncoding(text));
    text = decoded;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        line = StripBlanks(line);
        if (line.empty() || line.front() == '#')
            continue;
        if (auto problem = ApplyLine(line, read.settings)) {
            problem->position.line = lines.Number();
            read.errors.push_back({static_cast<int>(lines.Number()), std::move(*problem)});
        }
    }
    return read;
}

RatesRead ReadRatesFile(const std::string& path) {
    auto text = ReadFile(path, kMaxRatesFileBytes);
    if (const auto* error = std::get_if<ReadError>(&text)) {
        RatesRead read;
        read.source = error->code == ReadErrorCode::Missing ? RatesSource::Missing : RatesSource::Unreadable;
        read.problem = ReadErrorFinding(*error, path, kMaxRatesFileBytes);
        return read;
    }
    return ParseRatesText(std::get<std::string>(text));
}

std::string DescribeRatesError(const std::string& path, const RatesLineError& error) {
    Finding finding = error.finding;
    finding.position.file = path;
    return FindingLine(finding);
}

} // namespace kio
