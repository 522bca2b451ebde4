// Drawing a card, as the card window does at every key typed in a name
// (its preview) and when it copies or saves one (the whole card): the
// longest entry of the catalogue with two names, in each design, and the
// same card on a photo (read once, when it was chosen); and reading a
// phone's 50-megapixel photo for the card.
//   card_bench [benchmark options]
//   card_bench --make-photo PATH    writes the 50-megapixel JPEG
//   card_bench --peak [PATH]        draws the card (on the photo in PATH),
//                                   then prints the peak resident memory
#include "catalogue/catalogue.h"
#include "pictures/card.h"
#include "pictures/photo.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>

namespace {

QString Longest() {
    std::string_view longest;
    for (int id = velumar::catalogue::FirstEntryId; id <= velumar::catalogue::LastEntryId; ++id)
        if (velumar::catalogue::EntryText(id).size() > longest.size())
            longest = velumar::catalogue::EntryText(id);
    // The catalogue's accented letters are the same bytes in Latin-1.
    return QString::fromLatin1(longest.data(), qsizetype(longest.size()));
}

const pictures::CardWords& Words() {
    static const pictures::CardWords words{QStringLiteral("Maria Aparecida dos Santos"), Longest(),
                                           QStringLiteral("Joaquim Fernandes")};
    return words;
}

// A photo's worth of detail (gradients under a sensor's grain) at a
// 50-megapixel phone's size, 8660 x 5774, as JPEG: a file of the size a
// phone writes, some 20 MB.
bool MakePhoto(const QString& path) {
    QImage image(8660, 5774, QImage::Format_RGB32);
    QRandomGenerator grain(50);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = int(grain.bounded(48u)) - 24;
            line[x] = qRgb(std::clamp(x * 255 / image.width() + g, 0, 255),
                           std::clamp(y * 255 / image.height() + g, 0, 255), std::clamp(128 + g, 0, 255));
        }
    }
    return image.save(path, "JPEG", 92);
}

QString& PhotoPath() {
    static QString path;
    return path;
}

// What the window draws at each key: the preview, 340 x 340 at scale 1
// and 680 x 680 at scale 2 (range 1), on a photo scaled to it once.
void DrawPreview(benchmark::State& state, bool onPhoto) {
    const auto design = pictures::CardDesign(state.range(0));
    const int side = 340 * int(state.range(1));
    QImage photo;
    if (onPhoto) {
        photo = pictures::ReadCardPhoto(PhotoPath()).Image;
        if (photo.isNull()) {
            state.SkipWithError("the photo could not be read");
            return;
        }
        photo = photo.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The format of an opaque pixmap on the screen, as the window draws into.
    QImage preview(side, side, QImage::Format_RGB32);
    pictures::CardPhotoCache cache;
    // "Para" typed a letter at a time, over and over: the words' box, and
    // with it the panel, moves as the name grows.
    pictures::CardWords words = Words();
    const QString name = words.To;
    qsizetype typed = 0;
    for (auto _ : state) {
        words.To = name.left(typed = typed % name.size() + 1);
        QPainter p(&preview);
        pictures::PaintCard(p, QRectF(0, 0, side, side), words, design, photo, &cache);
        p.end();
        benchmark::DoNotOptimize(preview.constBits());
    }
}
void Preview(benchmark::State& state) { DrawPreview(state, false); }
void PreviewOnPhoto(benchmark::State& state) { DrawPreview(state, true); }
BENCHMARK(Preview)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewOnPhoto)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2}})->Unit(benchmark::kMillisecond);

// The whole card, as it is copied, saved or printed.
void DrawCard(benchmark::State& state) {
    const auto design = pictures::CardDesign(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::DrawCard(Words(), design));
}
BENCHMARK(DrawCard)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void DrawCardOnPhoto(benchmark::State& state) {
    const auto design = pictures::CardDesign(state.range(0));
    const QImage photo = pictures::ReadCardPhoto(PhotoPath()).Image;
    if (photo.isNull()) {
        state.SkipWithError("the photo could not be read");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::DrawCard(Words(), design, photo));
}
BENCHMARK(DrawCardOnPhoto)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void ReadPhoto(benchmark::State& state) {
    for (auto _ : state) {
        const pictures::CardPhoto photo = pictures::ReadCardPhoto(PhotoPath());
        if (photo.Image.isNull()) {
            state.SkipWithError("the photo could not be read");
            return;
        }
        benchmark::DoNotOptimize(photo.Image.constBits());
    }
}
BENCHMARK(ReadPhoto)->Unit(benchmark::kMillisecond)->Iterations(5);

long PeakKilobytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--make-photo") == 0)
        return MakePhoto(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc >= 2 && std::strcmp(argv[1], "--peak") == 0) {
        // The card as the window first draws it, on the photo when given.
        QImage photo;
        if (argc == 3) {
            const pictures::CardPhoto read = pictures::ReadCardPhoto(QString::fromLocal8Bit(argv[2]));
            if (read.Image.isNull()) {
                std::fprintf(stderr, "%s\n", qPrintable(read.Error));
                return 1;
            }
            photo = read.Image;
        }
        const QImage card = pictures::DrawCard(Words(), pictures::CardDesign::Birthday, photo);
        std::printf("%ld\n", card.isNull() ? -1 : PeakKilobytes());
        return 0;
    }
    QTemporaryDir folder;
    PhotoPath() = folder.filePath(QStringLiteral("foto-50mp.jpg"));
    if (!MakePhoto(PhotoPath())) {
        std::fprintf(stderr, "card_bench: could not write the photo\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
