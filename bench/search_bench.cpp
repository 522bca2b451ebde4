// The search's walk over the whole catalogue: the two longest walks a
// person can start with one press of a button.
#include "catalogue/catalogue.h"
#include "core/search.h"
#include "support/catalogue_pieces.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace velumar::core;
using velumar::catalogue::EntryText;

namespace {

void Run(benchmark::State& state, const SearchText& text, SearchOutcome expected, std::int32_t expectedId) {
    for (auto _ : state) {
        SearchState s;
        const SearchResult r = s.FindFirst(text);
        benchmark::DoNotOptimize(r);
        if (r.Outcome != expected || r.Id != expectedId) {
            state.SkipWithError("the walk did not end where expected");
            break;
        }
    }
}

void BM_WalkWithoutMatch(benchmark::State& state) {
    if (EntryText(101).empty()) {
        state.SkipWithError("the catalogue is empty");
        return;
    }
    // Starts like many entries do, so the comparison is not cut short at
    // the first byte everywhere.
    Run(state, SearchText("Que a vida qqq"), SearchOutcome::EndReached, 0);
}
BENCHMARK(BM_WalkWithoutMatch);

void BM_WalkToTheLastEntry(benchmark::State& state) {
    const std::string piece = velumar::testing::UniquePiece(velumar::catalogue::LastEntryId);
    if (piece.empty()) {
        state.SkipWithError("the catalogue is empty");
        return;
    }
    Run(state, SearchText(piece), SearchOutcome::Match, velumar::catalogue::LastEntryId);
}
BENCHMARK(BM_WalkToTheLastEntry);

}  // namespace

BENCHMARK_MAIN();
