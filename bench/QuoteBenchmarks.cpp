// Quotes and batch jobs: the cost model, and the jobs file read at sizes that show its growth.

#include "BatchJobs.h"
#include "Quote.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Job lines as a shop's spreadsheet writes them: a mix of entry texts, #N, lengths and part files.
std::string JobsText(std::int64_t count) {
    std::string text = "machine,wire,material,trim,opening,thickness,length,corners,holes,quantity\r\n";
    for (std::int64_t i = 0; i < count; ++i) {
        if (i % 4 == 3)
            text += "#1,#2,#0,#3,open-all,#5,\"parts/plate " + std::to_string(i) + ".dxf\",,,\r\n";
        else
            text += "DK7732,0.18,Cr12,2,close,40," + std::to_string(10 + i % 997) + ".5,4,1," +
                    std::to_string(1 + i % 1000) + "\r\n";
    }
    return text;
}

void ParseBatchText(benchmark::State& state) {
    const std::string text = JobsText(state.range(0));
    for (auto _ : state) {
        const kio::BatchRead read = kio::ParseBatchText(text);
        benchmark::DoNotOptimize(read.jobs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ParseBatchText)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Line by line, as a batch run that prints each job as it goes: memory stays flat.
void ParseBatchLines(benchmark::State& state) {
    const std::string text = JobsText(state.range(0));
    const kio::BatchLayout layout = kio::BatchLayout::Documented();
    kio::BatchFields fields; // kept from line to line, as the batch run keeps it
    for (auto _ : state) {
        std::string_view rest = text;
        int number = 0;
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            const std::string_view line = rest.substr(0, end - 1); // without the CR LF
            rest.remove_prefix(end + 1);
            if (++number > 1) {
                const kio::BatchLine job = kio::ParseBatchLine(line, number, layout, fields);
                benchmark::DoNotOptimize(&job);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ParseBatchLines)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void ComputeQuote(benchmark::State& state) {
    kio::Rates rates;
    rates.machineRate = 120;
    rates.labourRate = 60;
    rates.setupMinutes = 30;
    rates.wireFeed = 0.25;
    rates.wirePrice = 0.5;
    rates.margin = 20;
    rates.minimum = 100;
    double minutes = 19;
    for (auto _ : state) {
        benchmark::DoNotOptimize(minutes);
        const kio::Quote quote = kio::ComputeQuote(minutes, 10, rates);
        benchmark::DoNotOptimize(quote.price);
    }
}
BENCHMARK(ComputeQuote);

} // namespace
