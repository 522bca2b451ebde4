#include "pictures/photo.h"

#include "pictures/card.h"

#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

struct Kind {
    const char* Name;
    const char* Format;  // as QImageReader names it
    const char* Patterns;
};
constexpr Kind kKinds[] = {
    {"JPEG", "jpeg", "*.jpg *.jpeg *.jpe *.jfif"},
    {"PNG", "png", "*.png"},
    {"WebP", "webp", "*.webp"},
    {"BMP", "bmp", "*.bmp"},
    {"GIF", "gif", "*.gif"},
};

bool Readable(const char* format) {
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(QByteArray(format));
}

// What the JPEG reader says when a file ends before its picture does: it
// still hands over a picture, its missing part grey, so the warning is the
// only sign. Caught while one photo is read (the GUI thread reads them).
QtMessageHandler previousHandler = nullptr;
bool truncatedWarning = false;

void CatchTruncation(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("Premature end of JPEG file")) ||
        text.contains(QLatin1String("premature end of data segment"))) {
        truncatedWarning = true;
        return;
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

QString KindsInWords() { return CardPhotoKinds().join(QStringLiteral(", ")); }

}  // namespace

QStringList CardPhotoKinds() {
    QStringList kinds;
    for (const Kind& k : kKinds)
        if (Readable(k.Format))
            kinds << QString::fromLatin1(k.Name);
    return kinds;
}

QString CardPhotoPatterns() {
    QStringList patterns;
    for (const Kind& k : kKinds)
        if (Readable(k.Format))
            patterns << QString::fromLatin1(k.Patterns);
    return patterns.join(u' ');
}

CardPhoto ReadCardPhoto(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return {{}, QStringLiteral("O arquivo não existe ou não pode ser lido.")};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Qt's own guard on what one decoding may take; the photo is read at
    // the card's size, so only a file that lies about its size comes near.
    reader.setAllocationLimit(256);
    if (!reader.canRead())
        return {{}, QStringLiteral("O arquivo não é uma imagem que o programa saiba ler (%1).").arg(KindsInWords())};
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return {{}, QStringLiteral("A imagem está danificada: não diz o seu tamanho.")};
    if (qint64(stored.width()) * stored.height() > kMostPhotoPixels)
        return {{},
                QStringLiteral("A imagem diz ter %1 × %2 pixels, mais do que qualquer foto: não foi aberta.")
                    .arg(stored.width())
                    .arg(stored.height())};

    // Read just large enough to cover the card, in the file's own
    // orientation (the reader scales before it turns the picture).
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = turned ? stored.transposed() : stored;
    const int shortSide = std::min(shown.width(), shown.height());
    if (shortSide > kCardSide) {
        const double scale = double(kCardSide) / shortSide;
        const QSize scaled(std::max(kCardSide, int(std::ceil(stored.width() * scale))),
                           std::max(kCardSide, int(std::ceil(stored.height() * scale))));
        reader.setScaledSize(scaled);
    }

    truncatedWarning = false;
    previousHandler = qInstallMessageHandler(CatchTruncation);
    QImage image = reader.read();
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    if (image.isNull())
        return {{}, QStringLiteral("A imagem não pôde ser lida (%1).").arg(reader.errorString())};
    if (truncatedWarning)
        return {{}, QStringLiteral("A imagem está incompleta: o arquivo termina antes dela.")};

    // The middle square, at the card's size or the photo's own if smaller.
    const int side = std::min(image.width(), image.height());
    const QRect middle((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    const int target = std::min(side, int(kCardSide));
    const bool alpha = image.hasAlphaChannel();
    image = image.copy(middle).convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (side != target)
        image = image.scaled(target, target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1);
    return {image, {}};
}

}  // namespace pictures
