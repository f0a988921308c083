// Reading and measuring DXF drawings: growth with the number of entities (chaining must stay
// linear), the drawing dialog's reading again with its picture, and, with --file, one timed
// read of a given drawing for drawing-vs-ezdxf.sh.
//
//   kio_bench_drawing [Google Benchmark options]
//   kio_bench_drawing --write N FILE   writes the benchmark's drawing of N entities
//   kio_bench_drawing --file FILE      reads and measures FILE once, prints seconds and the answer

#include "Part.h"
#include "PartPicture.h"
#include "PartReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Rounded rectangles of four lines and four arcs on a grid, the entities in random order, as a
// nesting program's export looks.
std::string Drawing(std::size_t entities) {
    std::vector<std::string> items;
    items.reserve(entities);
    char text[256];
    for (std::size_t part = 0; items.size() < entities; ++part) {
        const double x = static_cast<double>(part % 1000) * 30, y = static_cast<double>(part / 1000) * 30;
        const double lines[4][4] = {{x + 2, y, x + 18, y},
                                    {x + 20, y + 2, x + 20, y + 13},
                                    {x + 18, y + 15, x + 2, y + 15},
                                    {x, y + 13, x, y + 2}};
        const double arcs[4][4] = {
            {x + 18, y + 2, 270, 360}, {x + 18, y + 13, 0, 90}, {x + 2, y + 13, 90, 180}, {x + 2, y + 2, 180, 270}};
        for (int i = 0; i < 4 && items.size() < entities; ++i) {
            std::snprintf(text, sizeof text, "0\nLINE\n8\n0\n10\n%.3f\n20\n%.3f\n11\n%.3f\n21\n%.3f\n", lines[i][0],
                          lines[i][1], lines[i][2], lines[i][3]);
            items.emplace_back(text);
            if (items.size() < entities) {
                std::snprintf(text, sizeof text, "0\nARC\n8\n0\n10\n%.3f\n20\n%.3f\n40\n2\n50\n%g\n51\n%g\n",
                              arcs[i][0], arcs[i][1], arcs[i][2], arcs[i][3]);
                items.emplace_back(text);
            }
        }
    }
    std::shuffle(items.begin(), items.end(), std::mt19937(42));
    std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const std::string& item : items)
        dxf += item;
    return dxf + "0\nENDSEC\n0\nEOF\n";
}

void ReadAndChain(benchmark::State& state) {
    const std::string dxf = Drawing(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto part = kio::drawing::ReadPartBytes("bench.dxf", dxf);
        benchmark::DoNotOptimize(part);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * dxf.size()));
}
BENCHMARK(ReadAndChain)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond)->Complexity();

// The drawing dialog's answer to a changed choice: the drawing read again from memory with its
// picture, and the picture drawn at the size the dialog shows it (about 470 x 350 pixels).
void ReadAgainWithPicture(benchmark::State& state) {
    const std::string dxf = Drawing(static_cast<std::size_t>(state.range(0)));
    kio::drawing::PartOptions options;
    options.picture = true;
    for (auto _ : state) {
        auto part = kio::drawing::ReadPartBytes("bench.dxf", dxf, options);
        const auto raster = kio::drawing::RenderPicture(std::get<kio::drawing::PartSummary>(part).picture, 470, 350);
        benchmark::DoNotOptimize(raster);
    }
}
BENCHMARK(ReadAgainWithPicture)->Arg(100)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

int ReadOnce(const char* path) {
    // Processor time: the machine may be shared, and ezdxf is timed the same way.
    const std::clock_t start = std::clock();
    const auto read = kio::drawing::ReadPart(path);
    const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    if (const auto* error = std::get_if<kio::drawing::PartError>(&read)) {
        std::fprintf(stderr, "%s\n", kio::drawing::PartErrorText(*error).c_str());
        return 3;
    }
    const auto& part = std::get<kio::drawing::PartSummary>(read);
    std::printf("%.4f s  length %.3f mm  corners %d  holes %d\n", took, part.length, part.corners, part.holes);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--write") {
        std::ofstream(argv[3], std::ios::binary) << Drawing(std::strtoul(argv[2], nullptr, 10));
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--file")
        return ReadOnce(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
