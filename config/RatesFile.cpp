/*
 * Reads the text of a rates file into settings, writes new rates back into such a text, and saves
 * the result. ReadRatesFile loads the bytes for ParseRatesText, which decodes the whole text once
 * and hands its lines to ApplyLine; a bad line ends up in the errors and leaves the settings
 * alone. WriteRatesInto works on the raw bytes instead, so that it can replace single values and
 * copy the rest through. SaveRatesFile reads, rewrites and saves, and starts again when the save
 * is refused.
 */
#include "RatesFile.h"

#include "EntryText.h"
#include "FieldText.h"
#include "FileIo.h"
#include "FindingText.h"
#include "NumberText.h"
#include "RateFields.h"
#include "ReadFile.h"
#include "TextLines.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <span>

namespace kio {
namespace {

constexpr std::string_view kMachineRatePrefix = "machine_rate.";

constexpr double kNoLimit = kNoRateLimit;

// The position stays empty here and is filled in on the way out: OfKey adds the field,
// ParseRatesText the line and DescribeRatesError the file.
Finding Problem(FindingCode code, std::vector<std::string> values = {}) {
    return {code, std::move(values), {}};
}

std::string ReadText(std::string_view value) {
    // One outer pair of quotes comes off; quotes further in stay. The size check keeps a lone
    // quote character from counting as both ends.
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
        // An upper limit is named only when there is a real one: for valid_days = 0 the values are
        // the text, then the limits 1 and 3650.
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
    // The first '=' splits the line, so shop_name = A=B gives the value A=B.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return Problem(FindingCode::LineNotKeyValue);
    const std::string_view key = StripBlanks(line.substr(0, equals));
    const std::string_view value = StripBlanks(line.substr(equals + 1));
    if (key.empty())
        return Problem(FindingCode::KeyMissing);

    std::optional<Finding> problem;
    if (key == "valid_days") {
        const auto read = ReadNumber(value, 1, true, kMaxValidDays, problem);
        if (!read)
            return OfKey(key, std::move(problem));
        // A fraction is refused: 30.5 becomes 30 in the cast and no longer compares equal. The
        // range check in ReadNumber comes first, so the cast cannot overflow.
        if (*read != static_cast<double>(static_cast<int>(*read)))
            return OfKey(key, Problem(FindingCode::NotANumber, {std::string(value)}));
        settings.validDays = static_cast<int>(*read);
        return std::nullopt;
    }
    if (key == "shop_name" || key == "currency") {
        (key == "shop_name" ? settings.shopName : settings.rates.currency) = ReadText(value);
        return std::nullopt;
    }
    // The table gives the key, the limits and the member to fill; WriteRatesInto walks the same
    // table, so reading and writing cover the same rates.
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

// The machine's own key when the file has one for it, so the other machines keep the shared one.
bool MachineKeyMatches(std::string_view key, std::string_view machine) {
    // Strips the blanks after the prefix as ApplyLine does, so both agree on a line's machine. The
    // key must already be decoded.
    return key.starts_with(kMachineRatePrefix) && StripBlanks(key.substr(kMachineRatePrefix.size())) == machine;
}

// The whole content of an open file, or nothing when it cannot be read or is too large.
std::optional<std::string> ReadOpenFile(int fd) {
    std::string content;
    std::array<std::uint8_t, 65536> buffer{};
    for (;;) {
        // Each read starts at the offset where the content so far ends, and a chunk that is not
        // filled marks the end. A file of exactly 65536 bytes therefore takes a second read that
        // yields nothing.
        const auto n = ReadFullyAt(fd, buffer, content.size());
        if (!n)
            return std::nullopt;
        content.append(reinterpret_cast<const char*>(buffer.data()), *n);
        if (content.size() > kMaxRatesFileBytes)
            return std::nullopt;
        if (*n < buffer.size())
            return content;
    }
}

} // namespace

// Works on a copy, so the shared rates stay as they are; a machine without an entry of its own
// gets the shared machineRate.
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
    // From here on the text and the lines cut from it point into decoded, which has to outlive the
    // loop. What ApplyLine stores are copies.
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

namespace kio {

std::string WriteRatesInto(std::string_view text, const Rates& rates, std::string_view machine) {
    const TextEncoding encoding = DecideTextEncoding(text);
    // A machine's own line counts only when ParseRatesText could use its number; otherwise the new
    // rate goes to the shared key.
    const bool ownMachineRate = ParseRatesText(text).settings.machineRates.contains(machine);
    const auto keyOf = [&](const RateField& field) -> std::string {
        if (field.member == &Rates::machineRate && ownMachineRate)
            return std::string(kMachineRatePrefix) + std::string(machine);
        return std::string(field.key);
    };
    std::array<bool, kRateFieldCount> written{};
    std::string out;
    out.reserve(text.size() + 256);
    std::string_view lineEnd = "\n";
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        const std::string_view line = text.substr(start, end - start);
        std::string_view content = line.substr(0, line.size() - (newline == std::string_view::npos ? 0 : 1));
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
            // The first line decides which line end the added lines get; copied lines keep their
            // own.
            if (start == 0)
                lineEnd = "\r\n";
        }
        // The mark is left out of the key, or a rate on the first line would not be recognised. It
        // still reaches the output, as part of the text up to the '='.
        const std::size_t bom = start == 0 && content.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        const std::size_t equals = content.find('=', bom);
        bool replaced = false;
        if (equals != std::string_view::npos) {
            // '=' is never a byte of a GBK character, so the raw and the decoded key end at it.
            const std::string key = DecodeText(StripBlanks(content.substr(bom, equals - bom)), encoding);
            // A match ends only this inner loop, so a key given twice is rewritten on both lines.
            // The last good line wins on reading, and an old value left there would override the
            // new one.
            for (std::size_t i = 0; i < kRateFields.size() && !replaced; ++i) {
                const RateField& field = kRateFields[i];
                const bool machineOwn = field.member == &Rates::machineRate && ownMachineRate;
                if (machineOwn ? !MachineKeyMatches(key, machine) : key != field.key)
                    continue;
                out.append(content.substr(0, equals + 1));
                out += ' ';
                out += FormatScreenNumber(rates.*field.member);
                // The content stops short of the line end, so this puts back what followed it,
                // such as CR LF, after the new number.
                out.append(line.substr(content.size()));
                written[i] = true;
                replaced = true;
            }
        }
        if (!replaced)
            out.append(line);
        start = end;
    }
    for (std::size_t i = 0; i < kRateFields.size(); ++i) {
        if (written[i])
            continue;
        // Without this, a last line that has no line end would run together with the first added
        // rate.
        if (!out.empty() && out.back() != '\n')
            out += lineEnd;
        out += keyOf(kRateFields[i]) + " = " + FormatScreenNumber(rates.*kRateFields[i].member);
        out += lineEnd;
    }
    return out;
}

FileSaveOutcome SaveRatesFile(const std::string& path, const Rates& rates, std::string_view machine) {
    constexpr int kAttempts = 5;
    FileSaveOutcome outcome;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        auto read = ReadFile(path, kMaxRatesFileBytes);
        std::optional<std::string> before;
        if (auto* text = std::get_if<std::string>(&read))
            before = std::move(*text);
        else if (const auto& error = std::get<ReadError>(read); error.code != ReadErrorCode::Missing)
            return {FileSaveResult::OpenFailed, error.error != 0 ? error.error : EIO};
        const std::string after = WriteRatesInto(before.value_or(std::string()), rates, machine);
        FileSaveOptions options;
        // Accepts the save only if the file still is what this attempt read: a negative descriptor
        // passes when no file was found then either, an open one when its bytes equal the earlier
        // ones.
        options.check = [&before](int fd) { return fd < 0 ? !before : before && ReadOpenFile(fd) == before; };
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(after.data());
        outcome = SaveFile(path, std::span<const std::uint8_t>(bytes, after.size()), options);
        // Only Refused leads to another attempt with fresh content; success and other failures go
        // back at once. Five refusals in a row end as Locked.
        if (outcome.result != FileSaveResult::Refused)
            return outcome;
    }
    return {FileSaveResult::Locked, EWOULDBLOCK};
}

} // namespace kio
