// kio-estimate --batch on the demo folder: jobs a second once the table is read, at sizes that
// show its growth. The output goes nowhere; the jobs file is written once per size.

#include "Estimate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A stream buffer that drops everything, so the figure is the batch's, not the terminal's.
class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Jobs on the demo's default selection and its neighbours, by entry text and by #N, with
// lengths, corners, holes and quantities that change from line to line.
fs::path JobsFile(std::int64_t count) {
    const fs::path path = fs::temp_directory_path() / ("kio-bench-batch-" + std::to_string(count) + ".csv");
    std::ofstream out(path, std::ios::binary);
    out << "machine,wire,material,trim,opening,thickness,length,corners,holes,quantity\n";
    for (std::int64_t i = 0; i < count; ++i) {
        out << (i % 2 ? "#0" : "") << ",,,#" << (i % 9) << ',' << (i % 3) << ",#" << (i % 20) << ',' << (10 + i % 997)
            << ".5," << (i % 8) << ',' << (i % 3) << ',' << (1 + i % 1000) << '\n';
    }
    return path;
}

void BatchJobs(benchmark::State& state) {
    const fs::path jobs = JobsFile(state.range(0));
    const std::vector<std::string> args = {"--dir", KIO_DEMO_DIR, "--batch", jobs.string(), "--machine-rate", "90"};
    NullBuffer nothing;
    std::ostream out(&nothing);
    std::ostream err(&nothing);
    for (auto _ : state) {
        const int status = kio::RunEstimateTool(args, out, err);
        if (status != kio::kExitOk)
            state.SkipWithError("the batch failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove(jobs);
}
BENCHMARK(BatchJobs)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
