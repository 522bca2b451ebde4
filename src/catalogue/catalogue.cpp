// The catalogue lives in read-only data built by the compiler: the texts of
// entries.inc and the paths below are converted to cp1252 while compiling,
// packed into one byte array each, and indexed by ID. Nothing is built or
// copied at run time.
#include "catalogue/catalogue.h"

#include "catalogue/cp1252_literal.h"

#include <array>
#include <cstddef>

namespace velumar::catalogue {
namespace {

// Never reached at run time: like the converter's checks, a call here stops
// the build when the tables below disagree with one another.
inline void entry_id_outside_the_catalogue() {}
inline void entry_id_listed_twice() {}
inline void entry_outside_every_category() {}
inline void category_with_a_missing_entry() {}

// ---- the category table, in tree order ------------------------------------

struct RowSource {
    std::u8string_view Path;
    std::int32_t First;
    std::int32_t Last;
};

constexpr RowSource kRowSources[] = {
    {u8"Agradecimentos", 101, 102},
    {u8"Amizade", 111, 112},
    {u8"Aniversário", 0, 0},
    {u8"Aniversário \\ 15 Anos", 121, 122},
    {u8"Aniversário \\ Atrasado", 141, 142},
    {u8"Aniversário \\ Casamento", 161, 162},
    {u8"Aniversário \\ Engraçado", 181, 182},
    {u8"Aniversário \\ Geral", 201, 202},
    {u8"Ano Novo", 221, 222},
    {u8"Casamento", 241, 243},
    {u8"Dia das Mães", 261, 262},
    {u8"Dia dos Pais", 281, 282},
    {u8"Felicitações", 301, 302},
    {u8"Formatura", 321, 322},
    {u8"Melhoras", 341, 343},
    {u8"Namoro", 0, 0},
    {u8"Namoro \\ Dia dos Namorados", 351, 352},
    {u8"Namoro \\ Geral", 361, 362},
    {u8"Natal", 0, 0},
    {u8"Natal \\ Agradecimentos", 381, 382},
    {u8"Natal \\ Geral", 401, 402},
    {u8"Novo Bebê", 421, 422},
    {u8"Páscoa", 431, 432},
    {u8"Saudades", 441, 442},
    {u8"Solidariedade", 461, 462},
    {u8"Pensamentos", 0, 0},
    {u8"Pensamentos \\ Adversidade", 501, 502},
    {u8"Pensamentos \\ Alegria", 511, 512},
    {u8"Pensamentos \\ Amizade", 521, 522},
    {u8"Pensamentos \\ Amor", 531, 532},
    {u8"Pensamentos \\ Autoconfiança", 541, 542},
    {u8"Pensamentos \\ Bondade", 561, 562},
    {u8"Pensamentos \\ Caráter", 581, 582},
    {u8"Pensamentos \\ Casamento", 601, 602},
    {u8"Pensamentos \\ Conhecimento", 611, 612},
    {u8"Pensamentos \\ Coração", 621, 622},
    {u8"Pensamentos \\ Diversos", 631, 634},
    {u8"Pensamentos \\ Educação", 641, 642},
    {u8"Pensamentos \\ Erro", 661, 662},
    {u8"Pensamentos \\ Esperança", 681, 682},
    {u8"Pensamentos \\ Felicidade", 701, 702},
    {u8"Pensamentos \\ Liberdade", 711, 712},
    {u8"Pensamentos \\ Mãe", 721, 722},
    {u8"Pensamentos \\ Otimismo", 731, 732},
    {u8"Pensamentos \\ Pai", 741, 742},
    {u8"Pensamentos \\ Paz", 751, 752},
    {u8"Pensamentos \\ Religiosos", 761, 762},
    {u8"Pensamentos \\ Riqueza", 771, 772},
    {u8"Pensamentos \\ Sabedoria", 781, 782},
    {u8"Pensamentos \\ Saudade", 791, 792},
    {u8"Pensamentos \\ Sorriso", 801, 802},
    {u8"Pensamentos \\ Sucesso", 821, 822},
    {u8"Pensamentos \\ Trabalho", 841, 842},
    {u8"Pensamentos \\ Vida", 861, 862},
};
constexpr std::size_t kRowCount = std::size(kRowSources);

// ---- the entries ------------------------------------------------------------

struct EntrySource {
    std::int32_t Id;
    std::u8string_view Text;
};

constexpr EntrySource kEntrySources[] = {
#define VL_ENTRY(id, text) {id, text},
#include "catalogue/entries.inc"
#undef VL_ENTRY
};

// ---- conversion into packed cp1252 bytes ------------------------------------

template <typename Sources, typename TextOf>
constexpr std::size_t PackedSize(const Sources& sources, TextOf text) {
    std::size_t n = 0;
    for (const auto& s : sources)
        n += detail::Cp1252Length(text(s));
    return n;
}

constexpr auto PathOfSource = [](const RowSource& r) { return r.Path; };
constexpr auto TextOfSource = [](const EntrySource& e) { return e.Text; };

// The texts of `Sources`, picked by `TextOf`, one after the other.
template <const auto& Sources, auto TextOf>
constexpr auto Packed() {
    std::array<char, PackedSize(Sources, TextOf)> out{};
    std::size_t at = 0;
    for (const auto& source : Sources)
        at = detail::AppendCp1252(TextOf(source), out, at);
    return out;
}

constexpr auto kPathBytes = Packed<kRowSources, PathOfSource>();
constexpr auto kEntryBytes = Packed<kEntrySources, TextOfSource>();

constexpr std::array<CategoryRow, kRowCount> kRows = [] {
    std::array<CategoryRow, kRowCount> rows{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const std::size_t n = detail::Cp1252Length(kRowSources[i].Path);
        rows[i] = {std::string_view(kPathBytes.data() + at, n), kRowSources[i].First,
                   kRowSources[i].Last};
        at += n;
    }
    return rows;
}();

constexpr std::size_t kIdSpan = LastEntryId - FirstEntryId + 1;

// Index ID - FirstEntryId; an ID without an entry keeps the empty view.
constexpr std::array<std::string_view, kIdSpan> kTextById = [] {
    std::array<std::string_view, kIdSpan> byId{};
    std::size_t at = 0;
    for (const EntrySource& e : kEntrySources) {
        if (e.Id < FirstEntryId || e.Id > LastEntryId)
            entry_id_outside_the_catalogue();
        const std::size_t n = detail::Cp1252Length(e.Text);
        std::string_view& slot = byId[static_cast<std::size_t>(e.Id - FirstEntryId)];
        if (slot.data() != nullptr)
            entry_id_listed_twice();
        slot = std::string_view(kEntryBytes.data() + at, n);
        at += n;
    }
    return byId;
}();

constexpr bool InSomeCategory(std::int32_t id) {
    for (const CategoryRow& r : kRows)
        if (!r.IsGroup() && r.First <= id && id <= r.Last)
            return true;
    return false;
}

// The IDs that hold an entry are exactly the union of the categories'
// ranges, so the two lookups can never disagree.
constexpr bool kTablesAgree = [] {
    for (std::int32_t id = FirstEntryId; id <= LastEntryId; ++id) {
        const bool hasText = kTextById[static_cast<std::size_t>(id - FirstEntryId)].data() != nullptr;
        const bool inCategory = InSomeCategory(id);
        if (hasText && !inCategory)
            entry_outside_every_category();
        if (inCategory && !hasText)
            category_with_a_missing_entry();
    }
    return true;
}();
static_assert(kTablesAgree);

}  // namespace

std::span<const CategoryRow> CategoryTable() { return kRows; }

std::string_view EntryText(std::int32_t id) {
    if (id < FirstEntryId || id > LastEntryId)
        return {};
    return kTextById[static_cast<std::size_t>(id - FirstEntryId)];
}

std::optional<CategoryRange> CategoryRangeOf(std::string_view path) {
    for (const CategoryRow& r : kRows)
        if (r.Path == path)
            return CategoryRange{r.IsGroup(), r.First, r.Last};
    return std::nullopt;
}

std::optional<std::string_view> CategoryPathOf(std::int32_t id) {
    for (const CategoryRow& r : kRows)
        if (!r.IsGroup() && r.First <= id && id <= r.Last)
            return r.Path;
    return std::nullopt;
}

}  // namespace velumar::catalogue
