// Drawing a card, as the card window does at every key typed in a name:
// the longest entry of the catalogue with two names, in each design.
#include "catalogue/catalogue.h"
#include "pictures/card.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>

namespace {

QString Longest() {
    std::string_view longest;
    for (int id = velumar::catalogue::FirstEntryId; id <= velumar::catalogue::LastEntryId; ++id)
        if (velumar::catalogue::EntryText(id).size() > longest.size())
            longest = velumar::catalogue::EntryText(id);
    // The catalogue's accented letters are the same bytes in Latin-1.
    return QString::fromLatin1(longest.data(), qsizetype(longest.size()));
}

void DrawCard(benchmark::State& state) {
    const auto design = pictures::CardDesign(state.range(0));
    const pictures::CardWords words{QStringLiteral("Maria Aparecida dos Santos"), Longest(),
                                    QStringLiteral("Joaquim Fernandes")};
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::DrawCard(words, design));
}
BENCHMARK(DrawCard)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
