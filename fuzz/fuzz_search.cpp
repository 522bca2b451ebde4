// The search walk against a plain model: a naive scan over the same
// catalogue, with the same case rule (a to z upper-cased, every other byte
// as it is), and the two buttons' guards.
//
// The input picks the catalogue (the real one, or a few entries of its own
// at any IDs, gaps and both ends included) and then a run of presses: find
// first, find next, or a new showing of the window, each with a search text.
// A text is raw bytes, a piece of an entry with some letters' case flipped
// (so that walks find things), empty, or one that cp1252 cannot hold.
// After every press the result and the state must be the model's.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/catalogue.h"
#include "core/search.h"
#include "fuzz_support.h"

using namespace velumar::core;
namespace catalogue = velumar::catalogue;

namespace {

unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool NaiveContains(std::string_view haystack, std::string_view needle) {
    if (needle.size() > haystack.size()) return false;
    for (std::size_t at = 0; at + needle.size() <= haystack.size(); ++at) {
        std::size_t i = 0;
        while (i < needle.size() && Upper(haystack[at + i]) == Upper(needle[i])) ++i;
        if (i == needle.size()) return true;
    }
    return false;
}

struct Text {
    std::optional<std::string> bytes;  // nullopt: not expressible in cp1252
};

struct Model {
    explicit Model(EntryLookup l) : lookup(std::move(l)) {}

    EntryLookup lookup;
    std::int32_t cursor = 100;
    std::int32_t last_first = 0;
    std::string path;  // shown with the last match

    SearchResult Walk(const Text& text, SearchWalk walk) {
        for (std::int32_t id = cursor + 1; id <= 862; ++id) {
            const std::string_view entry = lookup(id);
            if (!entry.empty() && text.bytes && NaiveContains(entry, *text.bytes)) {
                cursor = id;
                if (const auto p = catalogue::CategoryPathOf(id)) path = *p;
                return {SearchOutcome::Match, id, path, walk};
            }
        }
        cursor = 863;
        return {SearchOutcome::EndReached, 0, {}, walk};
    }

    static bool Empty(const Text& text) { return text.bytes && text.bytes->empty(); }

    SearchResult First(const Text& text) {
        if (cursor == last_first || Empty(text)) return {};
        cursor = 100;
        SearchResult r = Walk(text, SearchWalk::First);
        if (r.Outcome == SearchOutcome::Match) last_first = r.Id;
        return r;
    }
    SearchResult Next(const Text& text) {
        if (cursor >= 863 || Empty(text)) return {};
        return Walk(text, SearchWalk::Next);
    }
    void Reset() {
        cursor = 100;
        last_first = 0;
    }
};

Text MakeText(FuzzedDataProvider& in, const EntryLookup& lookup) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return {std::string()};
        case 1:
            return {std::nullopt};
        case 2:
        case 3:
            return {in.ConsumeRandomLengthString(40)};
        default: {
            // A piece of an entry, some letters flipped between cases: ASCII
            // ones still match, accented ones (0xE0 and 0xC0 apart, too) not.
            const std::string_view entry = lookup(in.ConsumeIntegralInRange<std::int32_t>(101, 862));
            const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, entry.size());
            const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 24);
            std::string piece(entry.substr(at, n));
            const auto flips = in.ConsumeIntegral<std::uint32_t>();
            for (std::size_t i = 0; i < piece.size() && i < 32; ++i) {
                const auto c = static_cast<unsigned char>(piece[i]);
                const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
                if ((flips >> i & 1) && (letter || c >= 0xC0)) piece[i] = static_cast<char>(c ^ 0x20);
            }
            if (in.ConsumeBool()) piece.insert(0, 1, ' ');
            return {piece};
        }
    }
}

void CheckSame(const SearchResult& got, const SearchResult& want) {
    FUZZ_CHECK(got.Outcome == want.Outcome);
    FUZZ_CHECK(got.Id == want.Id);
    FUZZ_CHECK(got.Path == want.Path);
    FUZZ_CHECK(got.Walk == want.Walk);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);

    std::map<std::int32_t, std::string> entries;
    EntryLookup lookup = &catalogue::EntryText;
    if (in.ConsumeBool()) {
        const int n = in.ConsumeIntegralInRange(0, 8);
        for (int i = 0; i < n; ++i) {
            const auto id = in.ConsumeIntegralInRange<std::int32_t>(95, 870);
            entries[id] = in.ConsumeRandomLengthString(60);
        }
        lookup = [&entries](std::int32_t id) -> std::string_view {
            const auto it = entries.find(id);
            return it == entries.end() ? std::string_view() : std::string_view(it->second);
        };
    }

    SearchState state(lookup);
    Model model(lookup);
    for (int press = 0; press < 12 && in.remaining_bytes() > 0; ++press) {
        const int what = in.ConsumeIntegralInRange(0, 4);
        if (what == 0) {
            state.Reset();
            model.Reset();
        } else {
            const Text text = MakeText(in, lookup);
            const SearchText search = SearchText::FromConversion(text.bytes);
            FUZZ_CHECK(search.Empty() == Model::Empty(text));
            if (text.bytes) {
                FUZZ_CHECK(ContainsFolded(lookup(state.SearchCursor), *text.bytes) ==
                           (text.bytes->empty() || NaiveContains(lookup(state.SearchCursor), *text.bytes)));
            }
            if (what <= 2)
                CheckSame(state.FindFirst(search), model.First(text));
            else
                CheckSame(state.FindNext(search), model.Next(text));
        }
        FUZZ_CHECK(state.SearchCursor == model.cursor);
        FUZZ_CHECK(state.LastFirstHit == model.last_first);
    }
    return 0;
}
