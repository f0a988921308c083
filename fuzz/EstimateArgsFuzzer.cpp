// The command-line estimator on any arguments (the input split at line breaks), run on a small
// folder of its own: it either exits 0 with a complete result in UTF-8 and no message (but a part
// file's warnings), or exits 2 or 3 with messages and no output. Every text in the JSON output is
// what its bytes beside it show as.

#include "EntryText.h"
#include "Estimate.h"
#include "FuzzCheck.h"
#include "NumberText.h"
#include "SpeedTable.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Ten trim entries and 21 thickness entries, one past the table's; a machine entry that makes a
// name with a folder in it; a GBK material entry (钢) that JSON must escape.
constexpr std::string_view kStartupFile = "0 M1 0 M2 0 x/y\n"
                                          "1 0.1 1 0.2 1 0.3\n"
                                          "2 S 2 A 2 \xB8\xD6\n"
                                          "3 1 3 2 3 3 3 4 3 5 3 6 3 7 3 8 3 9 3 10\n"
                                          "4 1 4 2 4 3 4 4 4 5 4 6 4 7 4 8 4 9 4 10 4 11 4 12 4 13 4 14 4 15 4 16 4 17 "
                                          "4 18 4 19 4 20 4 21\n"
                                          "99\n";

// Speeds of every kind the output has to carry: ordinary, zero of both signs, negative,
// subnormal, huge, infinite and nan.
kio::TableImage FixtureImage() {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    const double kinds[] = {12.5, 0.0, -0.0, -3.25, 1e-310, 1e308, kInfinity, kNan, 0.07};
    kio::TableImage image;
    for (std::size_t i = 0; i < kio::kValueCount; ++i) {
        const auto bits = std::bit_cast<std::uint64_t>(kinds[(i + i / 17) % std::size(kinds)]);
        for (std::size_t b = 0; b < 8; ++b)
            image[i * 8 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    return image;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush())
        std::abort();
}

// Whole tables for the default selection (M1 S 0.3) and for M2 with 钢 and 0.2, a short one for
// M2 S 0.1; every other combination has no file.
void FillFolder(const fs::path& path) {
    WriteFile(path / "kio.ini", kStartupFile);
    const kio::TableImage image = FixtureImage();
    const std::string_view whole(reinterpret_cast<const char*>(image.data()), image.size());
    WriteFile(path / "M1S0.3.dat", whole);
    WriteFile(path / "M2\xB8\xD6"
                     "0.2.dat",
              whole);
    WriteFile(path / "M2S0.1.dat", whole.substr(0, 100));
}

const std::string& Folder() {
    static const kio::testing::TemporaryFolder folder("kio-fuzz-estimate");
    static const std::string path = folder.Path().string();
    return path;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (true) {
        const auto end = text.find(separator);
        parts.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

// A number as the screen writes it: one that reads back, or a non-finite value's text.
bool IsScreenNumber(const std::string& text) {
    return text == "inf" || text == "-inf" || text == "nan" || kio::ReadScreenNumber(text).has_value();
}

// "NAME: N1 ... Nk", each a screen number.
bool IsNumberLine(const std::string& line, std::string_view name, std::size_t count) {
    const std::string prefix = std::string(name) + ": ";
    if (!line.starts_with(prefix))
        return false;
    const auto numbers = Split(std::string_view(line).substr(prefix.size()), ' ');
    return numbers.size() == count && std::all_of(numbers.begin(), numbers.end(), IsScreenNumber);
}

bool IsCompleteText(const std::string& out, bool hours, bool part, bool quote) {
    auto lines = Lines(out);
    // A quote's lines follow the unit, each "quote: …".
    while (quote && !lines.empty() && lines.back().starts_with("quote: "))
        lines.pop_back();
    // A drawing's lines of what it holds that is not cut follow the holes.
    std::size_t partEnd = 5;
    while (part && partEnd < lines.size() &&
           (lines[partEnd].starts_with("paper space: ") || lines[partEnd].starts_with("not drawn: ") ||
            lines[partEnd].starts_with("gapped linetypes: ") || lines[partEnd].starts_with("never cut: ")))
        ++partEnd;
    if (part && lines.size() == partEnd + 4 && lines[1].starts_with("part: ") && lines[2].starts_with("length: ") &&
        lines[3].starts_with("corners: ") && lines[4].starts_with("holes: "))
        lines.erase(lines.begin() + 1, lines.begin() + static_cast<std::ptrdiff_t>(partEnd));
    return out.ends_with('\n') && lines.size() == 5 && lines[0].starts_with("table: ") && lines[0].ends_with(".dat") &&
           IsNumberLine(lines[1], "speeds", kio::kPassCount) &&
           IsNumberLine(lines[2], "times (min)", kio::kPassCount) && IsNumberLine(lines[3], "total", 1) &&
           lines[4] == (hours ? "unit: h" : "unit: min");
}

std::optional<std::string> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc() || end != hex.data() + i + 2)
            return std::nullopt;
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// object[name] is the text of the bytes in object[name + "_hex"], read as kio.ini reads.
bool IsTextWithBytes(const nlohmann::json& object, const std::string& name) {
    const auto text = object.find(name);
    const auto hex = object.find(name + "_hex");
    if (text == object.end() || hex == object.end() || !text->is_string() || !hex->is_string())
        return false;
    const auto bytes = FromHex(hex->get<std::string>());
    return bytes && kio::DecodeText(*bytes, kio::DecideTextEncoding(kStartupFile)) == text->get<std::string>();
}

// Strict JSON (nlohmann's parser refuses text that is not UTF-8, unescaped control characters and
// anything after the value) with every documented member.
bool IsCompleteJson(const std::string& out, bool hours, bool part, bool quote) {
    const auto json = nlohmann::json::parse(out, nullptr, false);
    if (!out.ends_with("}\n") || json.is_discarded() || !json.is_object())
        return false;
    std::set<std::string> names;
    for (const auto& member : json.items())
        names.insert(member.key());
    std::set<std::string> expected = {"table", "table_hex", "selection",  "speeds",     "times",
                                      "total", "unit",      "times_unit", "total_unit", "unusual_speeds"};
    if (part)
        expected.insert("part");
    if (quote)
        expected.insert("quote");
    if (names != expected || !IsTextWithBytes(json, "table") || json["unit"] != (hours ? "h" : "min") ||
        json["total_unit"] != json["unit"] || json["times_unit"] != "min")
        return false;
    const auto& selection = json["selection"];
    for (const char* list : {"machine", "wire", "material", "trim", "thickness", "opening"}) {
        if (!selection.contains(list) || !IsTextWithBytes(selection[list], "text"))
            return false;
    }
    return json["speeds"].size() == kio::kPassCount && json["times"].size() == kio::kPassCount;
}

// "%2.1f" of a speed: digits, a point and one digit, or a non-finite value's text.
bool IsListCell(const std::string& cell) {
    const std::size_t point = cell.find('.');
    const std::size_t start = cell.starts_with('-') ? 1 : 0;
    if (cell == "inf" || cell == "-inf" || cell == "nan")
        return true;
    return point != std::string::npos && point > start && point + 2 == cell.size() &&
           std::all_of(cell.begin() + static_cast<std::ptrdiff_t>(start), cell.end(),
                       [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// Twenty rows: the thickness entry and nine cells, separated by tabs.
bool IsCompleteSlice(const std::string& out) {
    const auto rows = Lines(out);
    if (!out.ends_with('\n') || rows.size() != kio::kThicknessCount)
        return false;
    for (const auto& row : rows) {
        const auto cells = Split(row, '\t');
        if (cells.size() != 1 + kio::kPassCount || !std::all_of(cells.begin() + 1, cells.end(), IsListCell))
            return false;
    }
    return true;
}

bool IsErrorReport(const std::string& err) {
    const auto lines = Lines(err);
    return err.ends_with('\n') && !lines.empty() && std::all_of(lines.begin(), lines.end(), [](const auto& line) {
               return line.starts_with("kio-estimate: ") || line == "Try 'kio-estimate --help' for more information.";
           });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FillFolder(Folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"--dir=" + Folder()};
    if (size > 0) {
        const auto given = Split(std::string_view(reinterpret_cast<const char*>(data), size), '\n');
        args.insert(args.end(), given.begin(), given.end());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = kio::RunEstimateTool(args, out, err);

    if (status != kio::kExitOk) {
        KIO_FUZZ_REQUIRE(status == kio::kExitUsage || status == kio::kExitData);
        KIO_FUZZ_REQUIRE(out.str().empty() && IsErrorReport(err.str()));
        return 0;
    }
    const auto parsed = kio::ParseEstimateArgs(args);
    const auto& options = std::get<kio::EstimateOptions>(parsed);
    // Warnings (a part file's, a table's unusual speeds) are the only messages of a success.
    const bool part = options.part.file.has_value();
    KIO_FUZZ_REQUIRE(err.str().empty() ||
                     (IsErrorReport(err.str()) && err.str().find(": warning: ") != std::string::npos));
    KIO_FUZZ_REQUIRE(kio::IsUtf8(out.str()) || part); // the file name is printed as given
    switch (options.output) {
    case kio::EstimateOutput::Help:
        KIO_FUZZ_REQUIRE(out.str() == kio::EstimateHelp());
        break;
    case kio::EstimateOutput::Version:
        KIO_FUZZ_REQUIRE(out.str() == kio::EstimateVersion() + "\n");
        break;
    case kio::EstimateOutput::Text:
        KIO_FUZZ_REQUIRE(
            (options.part.contours || IsCompleteText(out.str(), options.hours, part, options.quote.wanted)));
        break;
    case kio::EstimateOutput::JsonText:
        KIO_FUZZ_REQUIRE(IsCompleteJson(out.str(), options.hours, part, options.quote.wanted));
        break;
    case kio::EstimateOutput::Slice:
        KIO_FUZZ_REQUIRE(IsCompleteSlice(out.str()));
        break;
    }
    return 0;
}
