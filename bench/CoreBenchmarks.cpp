// The estimation core: table files, the calculation, the list rows, the screen's numbers and
// the entry texts shown.

#include "EntryText.h"
#include "MachiningTime.h"
#include "NumberText.h"
#include "SpeedTable.h"
#include "TableFile.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Speeds as a shop types them: hundredths of mm/min, zero for passes that are not made.
kio::SpeedTable ShopTable() {
    kio::SpeedTable table;
    for (int trim = 0; trim < kio::kTrimCount; ++trim)
        for (int opening = 0; opening < kio::kOpeningCount; ++opening)
            for (int row = 0; row < kio::kThicknessCount; ++row) {
                kio::PassSpeeds speeds{};
                for (int pass = 0; pass <= trim; ++pass)
                    speeds[pass] = (1200 + 731 * pass + 97 * opening) / (10.0 * (row + 1)) + 0.01 * (row % 7);
                table.SetRecord(trim, opening, row, speeds);
            }
    return table;
}

// A fresh folder that the benchmark works in, as the program works in its current folder.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "kio-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        m_previous = fs::current_path();
        fs::current_path(m_path);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() {
        fs::current_path(m_previous);
        fs::remove_all(m_path);
    }

private:
    fs::path m_path;
    fs::path m_previous;
};

void LoadTable(benchmark::State& state) {
    const WorkFolder folder;
    kio::SaveTable("t.dat", ShopTable());
    kio::SpeedTable table;
    for (auto _ : state) {
        const auto outcome = kio::LoadTable("t.dat", table);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kio::kImageSize));
}
BENCHMARK(LoadTable);

// Atomic: a temporary file written, flushed to disk and renamed over the old one.
void SaveTable(benchmark::State& state) {
    const WorkFolder folder;
    const kio::SpeedTable table = ShopTable();
    for (auto _ : state) {
        const auto outcome = kio::SaveTable("t.dat", table);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kio::kImageSize));
}
BENCHMARK(SaveTable)->UseRealTime();

void ComputeMachiningTimes(benchmark::State& state) {
    kio::MachiningInput input;
    input.length = 100;
    input.corners = 4;
    input.holes = 1;
    input.speeds = *ShopTable().Record(2, 1, 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(input);
        const auto times = kio::ComputeMachiningTimes(input, 0.5, 2.0);
        benchmark::DoNotOptimize(times);
    }
}
BENCHMARK(ComputeMachiningTimes);

// The texts of the list's twenty rows for one trim and opening choice.
void SliceRowTexts20(benchmark::State& state) {
    const kio::SpeedTable table = ShopTable();
    for (auto _ : state) {
        for (int row = 0; row < kio::kThicknessCount; ++row) {
            auto texts = table.SliceRowTexts(8, 1, row);
            benchmark::DoNotOptimize(texts);
        }
    }
}
BENCHMARK(SliceRowTexts20);

// What the screen shows: speeds, times of a few digits and of fifteen, exponents, a tie.
constexpr std::array<double, 8> kScreenValues = {12.34, 0.0, 33.333333333333336, 1234.5, 1e-5, 2.25, 6.5e15, 0.1};

void FormatScreenNumber(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        auto text = kio::FormatScreenNumber(kScreenValues[i++ % kScreenValues.size()]);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(FormatScreenNumber);

void ReadScreenNumber(benchmark::State& state) {
    std::array<std::string, kScreenValues.size()> texts;
    for (std::size_t k = 0; k < texts.size(); ++k)
        texts[k] = kio::FormatScreenNumber(kScreenValues[k]);
    std::size_t i = 0;
    for (auto _ : state) {
        auto value = kio::ReadScreenNumber(texts[i++ % texts.size()]);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(ReadScreenNumber);

// Every list cell and combo entry is decoded when shown: a UTF-8 entry and a GBK one.
void EntryDisplayText(benchmark::State& state) {
    const std::string steel = state.range(0) == 0 ? "\xE9\x92\xA2" : "\xB8\xD6";
    const std::string bytes = "DK-A" + steel + "0.18.dat";
    for (auto _ : state) {
        auto text = kio::EntryDisplayText(bytes);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(EntryDisplayText)->ArgName("gbk")->Arg(0)->Arg(1);

} // namespace
