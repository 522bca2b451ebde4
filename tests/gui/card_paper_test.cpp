// A card on paper and on a photo: printed to PDF at each size on A4 and
// Letter and read back with poppler's tools (words as text, the card's
// square where it belongs); photos of every kind the card window meets,
// each turned as its camera meant it or refused with a box; the words'
// contrast over any photo; the faces the card is set in.
#include "gui_test.h"

#include "catalogue/catalogue.h"
#include "desktop/contrast.h"
#include "forms/card_print.h"
#include "forms/card_window.h"
#include "forms/text.h"
#include "framework/open_dialog.h"
#include "pictures/card.h"
#include "pictures/photo.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QPageSize>
#include <QPainter>
#include <QPageLayout>
#include <QProcess>
#include <QRandomGenerator>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>

#ifndef _WIN32
#include <sys/resource.h>
#endif

using card_print::PaperSize;
using framework::testing::TakeCalls;
using pictures::CardDesign;

Q_DECLARE_METATYPE(PaperSize)

namespace {

QString Entry(int id) { return text::FromCp1252(velumar::catalogue::EntryText(id)); }

// ---- pictures made by the test -----------------------------------------

// The picture as it should look: wider than tall, a red band along its
// top and a green one down its left side, so that a picture turned or
// mirrored the wrong way shows it.
QImage Marked(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, size.width(), size.height() / 5), Qt::red);
    p.fillRect(QRect(0, size.height() / 5, size.width() * 2 / 5, size.height()), Qt::green);
    return image;
}

// What a camera stores for `shown` when it writes EXIF orientation `o`:
// the inverse of what a viewer does to show it.
QImage AsStored(const QImage& shown, int o) {
    switch (o) {
    case 2:
        return shown.mirrored(true, false);
    case 3:
        return shown.transformed(QTransform().rotate(180));
    case 4:
        return shown.mirrored(false, true);
    case 5:
        return shown.transformed(QTransform(0, 1, 1, 0, 0, 0));  // its own inverse
    case 6:
        return shown.transformed(QTransform().rotate(-90));  // shown turned a quarter clockwise
    case 7:
        return shown.transformed(QTransform(0, -1, -1, 0, 0, 0));
    case 8:
        return shown.transformed(QTransform().rotate(90));
    default:
        return shown;
    }
}

QByteArray Jpeg(const QImage& image, int quality = 92) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// `jpeg` (as Qt writes it: SOI, then a JFIF APP0) with an EXIF APP1
// segment saying orientation `o`, as a phone writes it.
QByteArray WithOrientation(QByteArray jpeg, int o) {
    QByteArray tiff("MM\0*\0\0\0\x08", 8);              // big-endian, IFD0 at 8
    tiff += QByteArray("\0\x01", 2);                    // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);  // Orientation, SHORT, one
    tiff += char(0), tiff += char(o), tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0');  // no next IFD
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    app1 += char((body.size() + 2) >> 8), app1 += char((body.size() + 2) & 0xFF);
    app1 += body;
    int at = 2;
    if (uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0)
        at = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    return jpeg.insert(at, app1);
}

// PNG's CRC-32 (the same as zlib's), bit by bit: the test's files are small.
quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= uchar(byte);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray typed = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(Crc32(typed), crc.data());
    return chunk + typed + crc;
}

// A PNG of a few hundred bytes that claims `side` x `side` pixels: a valid
// header (its CRC right) and the start of its picture.
QByteArray BombPng(quint32 side) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(side, header.data());
    qToBigEndian<quint32>(side, header.data() + 4);
    header[8] = 8;  // bits a channel
    header[9] = 6;  // RGBA
    const QByteArray rows(64 * 1024, '\0');
    const QByteArray packed = qCompress(rows).mid(4);  // zlib's own stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", packed) +
           PngChunk("IEND", {});
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

bool Near(QColor a, QColor b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// ---- poppler ---------------------------------------------------------------

QString Run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The square of non-white paper on the page rendered at 72 dots an inch
// (a dot a point), in millimetres from the paper's corner.
QRectF InkedBoxMm(const QImage& page) {
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (QColor(page.pixel(x, y)).lightness() < 250) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    const qreal mm = 25.4 / 72;
    return QRectF(left * mm, top * mm, (right + 1 - left) * mm, (bottom + 1 - top) * mm);
}

}  // namespace

class CardPaperTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(pictures::LoadCardFaces());
        photos_ = std::make_unique<QTemporaryDir>();
        QVERIFY(photos_->isValid());
    }

    void init() {
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        framework::testing::InstallOpenSeam();
        TakeCalls();
    }

    void cleanup() {
        framework::testing::RemoveOpenSeam();
        TakeCalls();
        startup::DestroyForms();
    }

    // The card is set in the program's own face, whatever the system has,
    // and that face has every letter of the catalogue.
    void faceHasEveryLetter() {
        QCOMPARE(pictures::CardFaceFamily(), QStringLiteral("Comfortaa"));
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Comfortaa")));
        for (bool bold : {false, true}) {
            QFont font(pictures::CardFaceFamily());
            font.setBold(bold);
            const QRawFont raw = QRawFont::fromFont(font);
            QCOMPARE(raw.familyName(), QStringLiteral("Comfortaa"));
            QString missing;
            for (int id = velumar::catalogue::FirstEntryId; id <= velumar::catalogue::LastEntryId; ++id)
                for (QChar c : Entry(id))
                    if (!c.isSpace() && !raw.supportsCharacter(c) && !missing.contains(c))
                        missing += c;
            for (QChar c : QStringLiteral("áàâãéêíóôõúüçÁÀÂÃÉÊÍÓÔÕÚÇ"))
                if (!raw.supportsCharacter(c) && !missing.contains(c))
                    missing += c;
            QVERIFY2(missing.isEmpty(), qPrintable(missing));
        }
    }

    // On paper: at each size, on A4 and on Letter, a page of the paper's
    // size with the card's square centred on it, the words as text within
    // it (drawn, not a picture of them).
    void printsToPdf_data() {
        QTest::addColumn<QPageSize::PageSizeId>("paper");
        QTest::addColumn<PaperSize>("size");
        for (auto [paper, name] : {std::pair{QPageSize::A4, "A4"}, std::pair{QPageSize::Letter, "Letter"}})
            for (PaperSize size : card_print::PaperSizes())
                QTest::addRow("%s, %s", name, qPrintable(card_print::PaperSizeName(size))) << paper << size;
    }
    void printsToPdf() {
        QFETCH(QPageSize::PageSizeId, paper);
        QFETCH(PaperSize, size);
        TFormCartao::Instance()->ShowFor(Entry(101), QStringLiteral("Agradecimentos"));
        auto* to = Child<QLineEdit>(FormCartao, "EditPara");
        auto* from = Child<QLineEdit>(FormCartao, "EditDe");
        to->setText(QStringLiteral("Ana"));
        from->setText(QStringLiteral("Maria"));

        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("cartao.pdf"));
        // The page as the print dialog hands it for "print to file": the
        // paper, margins of its own, a printer's resolution.
        const QPageLayout layout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(12, 15, 12, 15),
                                 QPageLayout::Millimeter);
        QVERIFY(FormCartao->PrintToFile(pdf, layout, 1200, size));
        QCOMPARE(TakeCalls().size(), size_t(0));
        QCOMPARE(FormCartao->Announced(), QStringLiteral("Cartão salvo em %1").arg(QDir::toNativeSeparators(pdf)));

        // A PDF of one page of the paper's size, the card's face in it.
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                .match(QString::fromLatin1(bytes));
        QVERIFY(box.hasMatch());
        const QSizeF paperMm = QPageSize(paper).size(QPageSize::Millimeter);
        QVERIFY(std::abs(box.captured(1).toDouble() * 25.4 / 72 - paperMm.width()) < 1);
        QVERIFY(std::abs(box.captured(2).toDouble() * 25.4 / 72 - paperMm.height()) < 1);
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
        QVERIFY(bytes.contains("/FontName /Comfortaa-Regular") || bytes.contains("Comfortaa-Regular"));
        // Read back as a reader of PDF reads it (poppler: not there on
        // Windows, where the check ends here).
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("poppler-utils is not installed (scripts/setup.sh test): the PDF was checked without it");

        // The page is the paper.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                                              .match(Run(QStringLiteral("pdfinfo"), {pdf}));
        QVERIFY(m.hasMatch());
        QVERIFY(std::abs(m.captured(1).toDouble() * 25.4 / 72 - paperMm.width()) < 1);
        QVERIFY(std::abs(m.captured(2).toDouble() * 25.4 / 72 - paperMm.height()) < 1);

        // The card's square: its size, centred on the paper (to a
        // millimetre), read from the page as poppler draws it.
        const QString stem = folder.filePath(QStringLiteral("page"));
        Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, stem});
        const QImage page(stem + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        const QRectF card = InkedBoxMm(page);
        const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
        const qreal side = size == PaperSize::Small   ? 100
                           : size == PaperSize::Large ? 150
                                                      : std::min(printable.width(), printable.height());
        const QString where = QStringLiteral("card at %1,%2 mm, %3 x %4 mm; paper %5 x %6 mm")
                                  .arg(card.x())
                                  .arg(card.y())
                                  .arg(card.width())
                                  .arg(card.height())
                                  .arg(paperMm.width())
                                  .arg(paperMm.height());
        QVERIFY2(std::abs(card.width() - side) <= 1 && std::abs(card.height() - side) <= 1, qPrintable(where));
        QVERIFY2(std::abs(card.center().x() - paperMm.width() / 2) <= 1, qPrintable(where));
        if (size != PaperSize::PageWidth)
            QVERIFY2(std::abs(card.center().y() - paperMm.height() / 2) <= 1, qPrintable(where));
        QVERIFY2(printable.adjusted(-1, -1, 1, 1).contains(card), qPrintable(where));

        // The words as text, every one inside the card's square.
        const QString words = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
        for (const QString& w : (QStringLiteral("Para Ana ") + Entry(101) + QStringLiteral(" Com carinho, Maria"))
                                    .split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(words.contains(w), qPrintable(QStringLiteral("'%1' not in: %2").arg(w, words)));
        const QString boxes = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"));
        int count = 0;
        for (auto it = word.globalMatch(boxes); it.hasNext(); ++count) {
            const QRegularExpressionMatch w = it.next();
            const qreal mm = 25.4 / 72;
            const QRectF box(QPointF(w.captured(1).toDouble() * mm, w.captured(2).toDouble() * mm),
                             QPointF(w.captured(3).toDouble() * mm, w.captured(4).toDouble() * mm));
            QVERIFY2(card.contains(box), qPrintable(where));
        }
        QVERIFY(count >= 6);
    }

    // A card printed to a file that cannot be written whole: a box naming
    // it and why, and no file, not even a partial one; the window as it was.
    void printToFileFailsWhole_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("no such folder") << QStringLiteral("missing");
#ifndef _WIN32
        QTest::newRow("full disk") << QStringLiteral("full");
#endif
    }
    void printToFileFailsWhole() {
        QFETCH(QString, fault);
        TFormCartao::Instance()->ShowFor(Entry(101), QStringLiteral("Agradecimentos"));
        const QString said = FormCartao->Announced();
        QTemporaryDir folder;
        const QString pdf = folder.filePath(fault == QLatin1String("missing") ? QStringLiteral("nao-existe/cartao.pdf")
                                                                              : QStringLiteral("cartao.pdf"));
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 15, 12, 15),
                                 QPageLayout::Millimeter);
        bool printed = true;
#ifndef _WIN32
        if (fault == QLatin1String("full")) {
            // A disk with room for 4 KB of the PDF, as in the card's save.
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit was {};
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &was) == 0);
            struct rlimit small = was;
            small.rlim_cur = 4096;
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
            printed = FormCartao->PrintToFile(pdf, layout, 1200, PaperSize::Small);
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &was) == 0);
        }
#endif
        if (fault == QLatin1String("missing"))
            printed = FormCartao->PrintToFile(pdf, layout, 1200, PaperSize::Small);
        QVERIFY(!printed);
        const auto calls = TakeCalls();
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].Caption, QStringLiteral("Imprimir"));
        QVERIFY2(calls[0].Text.contains(QDir::toNativeSeparators(pdf)), qPrintable(calls[0].Text));
        QVERIFY(calls[0].Text.contains(QStringLiteral("Nenhum arquivo foi gravado")));
        if (fault == QLatin1String("full"))
            QVERIFY2(calls[0].Text.contains(QStringLiteral("espaço")), qPrintable(calls[0].Text));
        QCOMPARE(calls[0].Flags, unsigned(framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        QCOMPARE(FormCartao->Announced(), said);
    }

    // Every photo a user may pick: turned as its camera meant it and cut
    // from its middle, or refused with a box that names the file and says
    // why, the card left as it was.
    void photos_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");  // empty: read
        const QImage shown = Marked(QSize(600, 400));
        for (int o = 1; o <= 8; ++o)
            QTest::addRow("JPEG, EXIF orientation %d", o)
                << QStringLiteral("foto-%1.jpg").arg(o) << WithOrientation(Jpeg(AsStored(shown, o)), o) << QString();
        // Larger than the card, so read scaled as well as turned.
        const QImage large = Marked(QSize(2400, 1600));
        for (int o : {5, 6, 8})
            QTest::addRow("JPEG 2400 x 1600, EXIF orientation %d", o)
                << QStringLiteral("grande-%1.jpg").arg(o) << WithOrientation(Jpeg(AsStored(large, o)), o) << QString();
        QImage clear(400, 400, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        QPainter(&clear).fillRect(QRect(200, 0, 200, 400), QColor(0, 0, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        clear.save(&buffer, "PNG");
        QTest::newRow("PNG with transparency") << QStringLiteral("transparente.png") << png << QString();
        const QByteArray whole = Jpeg(Marked(QSize(1600, 1200)));
        QTest::newRow("truncated JPEG") << QStringLiteral("cortada.jpg") << whole.left(whole.size() * 2 / 3)
                                        << QStringLiteral("incompleta");
        QTest::newRow("bomb PNG, 100000 x 100000")
            << QStringLiteral("bomba.png") << BombPng(100000) << QStringLiteral("100000 × 100000");
        // Under the program's own bound: Qt reads it at the card's size, and
        // its data ends long before the picture it claims.
        QTest::newRow("bomb PNG, 15000 x 15000")
            << QStringLiteral("bomba2.png") << BombPng(15000) << QStringLiteral("não pôde ser lida");
        QTest::newRow("text named .jpg") << QStringLiteral("texto.jpg") << QByteArray("Parabéns!\n")
                                         << QStringLiteral("não é uma imagem");
    }
    void photos() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const QString path = photos_->filePath(file);
        QVERIFY(Write(path, bytes));
        TFormCartao::Instance()->ShowFor(Entry(101), QStringLiteral("Agradecimentos"));
        const QImage before = FormCartao->Card();
        auto* preview = Child<QLabel>(FormCartao, "Previa");
        const QString name = preview->accessibleName();

        framework::testing::QueueOpenName(path);
        Child<QPushButton>(FormCartao, "BotaoFoto")->click();
        QCOMPARE(framework::testing::TakeOpenCalls().size(), size_t(1));
        const auto boxes = TakeCalls();
        if (!refusal.isEmpty()) {
            QCOMPARE(boxes.size(), size_t(1));
            QCOMPARE(boxes[0].Caption, QStringLiteral("Usar uma foto"));
            QVERIFY2(boxes[0].Text.contains(QDir::toNativeSeparators(path)), qPrintable(boxes[0].Text));
            QVERIFY2(boxes[0].Text.contains(refusal), qPrintable(boxes[0].Text));
            QVERIFY(!FormCartao->HasPhoto());
            QCOMPARE(FormCartao->Card(), before);
            QCOMPARE(preview->accessibleName(), name);
            return;
        }
        QCOMPARE(boxes.size(), size_t(0));
        QVERIFY(FormCartao->HasPhoto());
        QCOMPARE(FormCartao->Announced(), QStringLiteral("Foto: %1").arg(file));
        QVERIFY2(preview->accessibleName().endsWith(QStringLiteral("Ao fundo, a foto %1").arg(file)),
                 qPrintable(preview->accessibleName()));
        const pictures::CardPhoto photo = pictures::ReadCardPhoto(path);
        QVERIFY(photo.Error.isEmpty());
        QCOMPARE(photo.Image.width(), photo.Image.height());
        if (file.endsWith(QLatin1String(".jpg"))) {
            // The middle square of the picture as shown: the red band on
            // top, the green one on the left, white elsewhere.
            const QImage& im = photo.Image;
            const int s = im.width();
            QCOMPARE(s, file.startsWith(QLatin1String("grande")) ? pictures::kCardSide : 400);
            QVERIFY2(Near(im.pixelColor(s / 2, s / 10), Qt::red), qPrintable(file));
            QVERIFY2(Near(im.pixelColor(s / 20, s / 2), Qt::green), qPrintable(file));
            QVERIFY2(Near(im.pixelColor(s * 19 / 20, s / 2), Qt::white), qPrintable(file));
            QVERIFY2(Near(im.pixelColor(s / 2, s * 19 / 20), Qt::white), qPrintable(file));
            // On the card, outside the panel, the photo.
            const QImage card = FormCartao->Card();
            QVERIFY(Near(card.pixelColor(540, 20), Qt::red));
            QVERIFY(Near(card.pixelColor(20, 540), Qt::green));
        } else {
            // Where the photo is transparent the design shows; where not,
            // the photo.
            const QImage card = FormCartao->Card();
            QVERIFY(Near(card.pixelColor(20, 540), pictures::CardPanelColour(CardDesign::Plain), 8));
            QVERIFY(Near(card.pixelColor(1060, 540), QColor(0, 0, 200), 8));
        }

        // "Sem foto": the design alone, as before.
        Child<QPushButton>(FormCartao, "BotaoSemFoto")->click();
        QVERIFY(!FormCartao->HasPhoto());
        QCOMPARE(FormCartao->Card(), before);
        QCOMPARE(preview->accessibleName(), name);
        QVERIFY(!Child<QPushButton>(FormCartao, "BotaoSemFoto")->isEnabled());
    }

    // A phone's 50-megapixel photo comes in at the card's size.
    void largePhotoReadSmall() {
        const QString path = photos_->filePath(QStringLiteral("grande.jpg"));
        QVERIFY(Write(path, Jpeg(Marked(QSize(8660, 5774)), 80)));
        const pictures::CardPhoto photo = pictures::ReadCardPhoto(path);
        QVERIFY2(photo.Error.isEmpty(), qPrintable(photo.Error));
        QCOMPARE(photo.Image.size(), QSize(pictures::kCardSide, pictures::kCardSide));
        QVERIFY(Near(photo.Image.pixelColor(540, 50), Qt::red));
    }

    // Over a white, a black and a busy photo, in every design, what lies
    // behind the words keeps their contrast.
    void wordsReadOverAnyPhoto_data() {
        QTest::addColumn<QImage>("photo");
        QImage white(1080, 1080, QImage::Format_RGB32), black = white, busy = white;
        white.fill(Qt::white);
        black.fill(Qt::black);
        QRandomGenerator random(38);
        for (int y = 0; y < busy.height(); ++y)
            for (int x = 0; x < busy.width(); ++x)
                busy.setPixel(x, y, random.generate() | 0xFF000000u);
        QTest::newRow("white") << white;
        QTest::newRow("black") << black;
        QTest::newRow("busy") << busy;
    }
    void wordsReadOverAnyPhoto() {
        QFETCH(QImage, photo);
        const pictures::CardWords words{QStringLiteral("Ana"), Entry(201), QStringLiteral("Maria")};
        const QRectF panel = pictures::PhotoPanel(words);
        const QRect text = pictures::LayOutCard(words).TextBox.toAlignedRect().adjusted(-4, -4, 4, 4);
        QVERIFY(panel.contains(text));
        for (CardDesign d : pictures::CardDesigns()) {
            const QImage card = pictures::DrawCard(words, d, photo);
            double least = 21;
            for (int y = int(panel.top()) + 12; y < panel.bottom() - 12; y += 3)
                for (int x = int(panel.left()) + 12; x < panel.right() - 12; x += 3)
                    if (!text.contains(x, y))
                        least = std::min(least, desktop::Contrast(pictures::CardTextColour(d), card.pixelColor(x, y)));
            QVERIFY2(least >= desktop::kReadable,
                     qPrintable(QStringLiteral("%1: %2").arg(pictures::CardDesignName(d)).arg(least)));
            // Outside the panel, the photo itself.
            QCOMPARE(card.pixel(20, 20), photo.pixel(20, 20));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> photos_;
};

VELUMAR_QTEST_MAIN(CardPaperTest)
#include "card_paper_test.moc"
