#pragma once
// The shop's rates file kio-rates.ini in the data folder: "key = value" lines that give the
// rates a quote starts from, in UTF-8 or GBK (decided once for the whole file, EntryText.h).
//
// A line whose first non-blank character is '#' is a comment; blank lines are skipped; a
// byte-order mark at the start is skipped; lines end with LF or CR LF. Blanks and tabs around
// the key and the value do not count, and a text value may be put in double quotes to keep
// blanks of its own. Numbers are read as the window reads its edits. A line that cannot be
// used (no '=', an unknown key, a number that cannot be read or is out of range) is reported with its line number and
// changes nothing: the key keeps its default, or its value from an earlier good line. A key given twice takes its last
// good value.

#include "FileSave.h"
#include "Finding.h"
#include "Quote.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kio {

inline constexpr const char* kRatesFileName = "kio-rates.ini";

inline constexpr int kDefaultValidDays = 30;
inline constexpr int kMaxValidDays = 3650;

struct RatesSettings {
    std::string shopName;
    int validDays = kDefaultValidDays; // how long a quote holds, printed on the customer's page
    Rates rates;
    // machine_rate.<machine entry>: the machine rate of one machine, keyed by the entry's text.
    std::map<std::string, double, std::less<>> machineRates;

    // The rates for a quote on the machine with this entry text.
    Rates ForMachine(std::string_view machine) const;

    friend bool operator==(const RatesSettings&, const RatesSettings&) = default;
};

struct RatesLineError {
    int line = 0;    // counted from 1
    Finding finding; // at the line, its field the key when the value is wrong

    friend bool operator==(const RatesLineError&, const RatesLineError&) = default;
};

enum class RatesSource {
    File,       // the file was read (its bad lines, if any, are in errors)
    Missing,    // there is no such file: the defaults
    Unreadable, // the file exists but cannot be read: the defaults
};

struct RatesRead {
    RatesSettings settings;
    RatesSource source = RatesSource::File;
    std::vector<RatesLineError> errors;
    std::optional<Finding> problem; // why the file is Missing or Unreadable
};

// Far more than any shop's rates; a file named by mistake is not read whole.
inline constexpr std::size_t kMaxRatesFileBytes = 16u << 20;

RatesRead ParseRatesText(std::string_view text);
RatesRead ReadRatesFile(const std::string& path);

// "PATH:LINE: key: problem" in English, for standard error.
std::string DescribeRatesError(const std::string& path, const RatesLineError& error);

// The file's text with these rates written in: each rate's lines take the new value (the
// machine's own machine_rate.<machine> line where the file has one for it), rates the file
// lacks are added at its end, and every other byte stays as it was: comments, other machines,
// texts in the file's encoding, lines that cannot be used, the line ends.
std::string WriteRatesInto(std::string_view text, const Rates& rates, std::string_view machine);

// Writes the rates into the file at path (created when missing) through the protected save.
// Should the file change between reading and the locked write, it is read again and the rates
// written into what is there now.
FileSaveOutcome SaveRatesFile(const std::string& path, const Rates& rates, std::string_view machine);

} // namespace kio
