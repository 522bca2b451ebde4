// People's days on a contacts file of a phone's shape: its import (the
// reader over the file's bytes, and DATAS.VCF loaded from the disk), its
// writing, and the reminder's quick look on a day with nothing. The file is
// VELUMAR_PEOPLE_FILE (scripts/bench.sh makes one of 10,000 cards with
// tools/make_contacts.py, free on 2027-01-04).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/people.h"
#include "core/people_file.h"

using namespace velumar::core;

namespace {

const std::string& FileBytes() {
    static const std::string bytes = [] {
        const char* path = std::getenv("VELUMAR_PEOPLE_FILE");
        if (!path || !*path) return std::string();
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

bool Ready(benchmark::State& state) {
    if (FileBytes().empty()) {
        state.SkipWithError("no VELUMAR_PEOPLE_FILE (tools/make_contacts.py makes one)");
        return false;
    }
    return true;
}

void BM_ReadVCards(benchmark::State& state) {
    if (!Ready(state)) return;
    std::size_t people = 0;
    for (auto _ : state) {
        const VCardRead read = ReadVCards(FileBytes());
        people = read.people.size();
        benchmark::DoNotOptimize(people);
    }
    state.counters["cards"] = static_cast<double>(people);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileBytes().size()));
}
BENCHMARK(BM_ReadVCards)->Unit(benchmark::kMillisecond);

void BM_LoadPeople(benchmark::State& state) {
    if (!Ready(state)) return;
    const std::filesystem::path folder = std::filesystem::path(std::getenv("VELUMAR_PEOPLE_FILE")).parent_path();
    if (!std::filesystem::exists(folder / PeopleFileName)) {
        state.SkipWithError("no DATAS.VCF beside VELUMAR_PEOPLE_FILE");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(LoadPeople(folder).read.people.size());
}
BENCHMARK(BM_LoadPeople)->Unit(benchmark::kMillisecond);

void BM_WriteVCards(benchmark::State& state) {
    if (!Ready(state)) return;
    const VCardRead read = ReadVCards(FileBytes());
    for (auto _ : state) benchmark::DoNotOptimize(WriteVCards(read.people).size());
}
BENCHMARK(BM_WriteVCards)->Unit(benchmark::kMillisecond);

void BM_MaybeSomethingOnADayWithNothing(benchmark::State& state) {
    if (!Ready(state)) return;
    const Date free{2027, 1, 4};
    if (MaybeSomethingOn(FileBytes(), free)) {
        state.SkipWithError("the file has a day on 2027-01-04 (make it with --free 2027-01-04)");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(MaybeSomethingOn(FileBytes(), free));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileBytes().size()));
}
BENCHMARK(BM_MaybeSomethingOnADayWithNothing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
