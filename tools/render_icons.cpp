// Writes the program's icon as PNG files for the desktop's icon theme:
//
//   velumar_render_icons HICOLOR_DIR [SIZE...]
//       HICOLOR_DIR/<N>x<N>/apps/velumar.png for each size
//       (16 22 24 32 48 64 128 256 when none is given)
//   velumar_render_icons --pictures DIR
//       every picture of the program at 1x and 2x, to look at
//   velumar_render_icons --ico FILE
//       the icon for Windows: every size from 16 to 256 pixels in one .ico
//   velumar_render_icons --banner-source FILE
//       C++ source holding the banner at 1x (pixels) and 2x (PNG), linked into the
//       program so that start-up does not draw it
//
// It never shows a window, so it runs on the offscreen platform unless
// told otherwise.
#include "pictures/pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

bool Save(const QPixmap& pixmap, const QString& path) {
    if (pixmap.isNull()) {
        std::fprintf(stderr, "velumar_render_icons: nothing drawn for %s\n", qPrintable(path));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !pixmap.save(path, "PNG")) {
        std::fprintf(stderr, "velumar_render_icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

int ThemeIcons(const QString& root, QList<int> sizes) {
    if (sizes.isEmpty())
        sizes = {16, 22, 24, 32, 48, 64, 128, 256};
    const QIcon icon = pictures::AppIcon();
    for (int n : sizes) {
        const QString path = QStringLiteral("%1/%2x%2/apps/velumar.png").arg(root).arg(n);
        if (!Save(icon.pixmap(QSize(n, n), 1.0), path))
            return 1;
    }
    return 0;
}

int AllPictures(const QString& dir) {
    using Draw = std::function<QPixmap(qreal)>;
    const std::vector<std::pair<const char*, Draw>> pixmaps = {
        {"banner", [](qreal r) { return pictures::DrawBanner(r); }},
        {"folder_open", [](qreal r) { return pictures::FolderOpen(r); }},
        {"folder_closed", [](qreal r) { return pictures::FolderClosed(r); }},
        {"leaf", [](qreal r) { return pictures::Leaf(r); }},
        {"menu", [](qreal r) { return pictures::MenuGlyph(true, r); }},
        {"menu_disabled", [](qreal r) { return pictures::MenuGlyph(false, r); }},
        {"file", [](qreal r) { return pictures::FileGlyph(true, r); }},
        {"file_disabled", [](qreal r) { return pictures::FileGlyph(false, r); }},
        {"arrow_left", [](qreal r) { return pictures::ArrowLeft(r); }},
        {"arrow_right", [](qreal r) { return pictures::ArrowRight(r); }},
        {"ok", [](qreal r) { return pictures::OkGlyph(true, r); }},
        {"ok_disabled", [](qreal r) { return pictures::OkGlyph(false, r); }},
    };
    for (const auto& [name, draw] : pixmaps)
        for (int ratio : {1, 2})
            if (!Save(draw(ratio), QStringLiteral("%1/%2@%3x.png").arg(dir, QLatin1String(name)).arg(ratio)))
                return 1;
    const std::vector<std::pair<const char*, QIcon>> icons = {
        {"app", pictures::AppIcon()},
        {"search", pictures::SearchIcon()},
        {"arq", pictures::ArqIcon()},
        {"about", pictures::AboutIcon()},
    };
    for (const auto& [name, icon] : icons) {
        for (int n : {16, 24, 32, 48, 64, 128, 256}) {
            if (!Save(icon.pixmap(QSize(n, n), 1.0),
                      QStringLiteral("%1/icon_%2_%3.png").arg(dir, QLatin1String(name)).arg(n)))
                return 1;
        }
        if (!Save(icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled),
                  QStringLiteral("%1/icon_%2_32_disabled.png").arg(dir, QLatin1String(name))))
            return 1;
    }
    return 0;
}

// Bytes as a C++ array definition named `name`, with its size beside it.
QString ByteArraySource(const char* name, const uchar* data, qsizetype size) {
    QString out = QStringLiteral("alignas(4) extern const unsigned char %1[];\n"
                                 "alignas(4) const unsigned char %1[] = {")
                      .arg(QLatin1String(name));
    for (qsizetype i = 0; i < size; ++i)
        out += (i % 32 ? QString() : QStringLiteral("\n")) + QString::number(data[i]) + QLatin1Char(',');
    out += QStringLiteral("};\nextern const std::size_t %1Size;\nconst std::size_t %1Size = %2;\n")
               .arg(QLatin1String(name))
               .arg(size);
    return out;
}

int BannerSource(const QString& path) {
    // At 1x, raw premultiplied pixels: reading them back costs nothing,
    // while the first PNG decode of a run costs more than drawing. At 2x,
    // PNG, to keep the program small for the ratio that is seldom used.
    QString out = QStringLiteral(
        "// Drawn at build time by velumar_render_icons; do not edit.\n"
        "#include <cstddef>\n\nnamespace pictures::prerendered {\n");
    const QImage one = pictures::DrawBanner(1).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray two;
    QBuffer buffer(&two);
    if (one.isNull() || !buffer.open(QIODevice::WriteOnly) || !pictures::DrawBanner(2).save(&buffer, "PNG")) {
        std::fprintf(stderr, "velumar_render_icons: cannot draw the banner\n");
        return 1;
    }
    QByteArray pixels;
    for (int y = 0; y < one.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(one.constScanLine(y)), one.width() * 4);
    out += ByteArraySource("kBanner1x", reinterpret_cast<const uchar*>(pixels.constData()), pixels.size());
    out += ByteArraySource("kBanner2xPng", reinterpret_cast<const uchar*>(two.constData()), two.size());
    out += QStringLiteral("}  // namespace pictures::prerendered\n");
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(out.toUtf8()) < 0 || !file.flush()) {
        std::fprintf(stderr, "velumar_render_icons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

// An .ico holding each size as a PNG image (which Windows reads from Vista
// on): a six-byte header, a sixteen-byte entry per image, then the images.
int IcoFile(const QString& path) {
    const QIcon icon = pictures::AppIcon();
    QList<QByteArray> images;
    const QList<int> sizes = {16, 20, 24, 32, 40, 48, 64, 128, 256};
    for (int n : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !icon.pixmap(QSize(n, n), 1.0).save(&buffer, "PNG")) {
            std::fprintf(stderr, "velumar_render_icons: cannot draw the icon at %d pixels\n", n);
            return 1;
        }
        images.append(png);
    }
    QByteArray out;
    auto put16 = [&out](int v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto put32 = [&](qint64 v) {
        put16(int(v & 0xFFFF));
        put16(int((v >> 16) & 0xFFFF));
    };
    put16(0);
    put16(1);  // an icon
    put16(int(images.size()));
    qint64 offset = 6 + 16 * images.size();
    for (int i = 0; i < images.size(); ++i) {
        const int n = sizes[i];
        out.append(char(n >= 256 ? 0 : n)).append(char(n >= 256 ? 0 : n));  // 0 stands for 256
        out.append(char(0)).append(char(0));  // no palette
        put16(1);   // planes
        put16(32);  // bits per pixel
        put32(images[i].size());
        put32(offset);
        offset += images[i].size();
    }
    for (const QByteArray& image : images)
        out.append(image);
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(out) != out.size() || !file.flush()) {
        std::fprintf(stderr, "velumar_render_icons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: velumar_render_icons HICOLOR_DIR [SIZE...]\n"
                 "       velumar_render_icons --pictures DIR\n"
                 "       velumar_render_icons --ico FILE\n"
                 "       velumar_render_icons --banner-source FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    if (args.first() == QLatin1String("--pictures"))
        return args.size() == 2 ? AllPictures(args[1]) : Usage();
    if (args.first() == QLatin1String("--ico"))
        return args.size() == 2 ? IcoFile(args[1]) : Usage();
    if (args.first() == QLatin1String("--banner-source"))
        return args.size() == 2 ? BannerSource(args[1]) : Usage();
    QList<int> sizes;
    for (const QString& arg : args.mid(1)) {
        bool ok = false;
        const int n = arg.toInt(&ok);
        if (!ok || n < 1 || n > 1024) {
            std::fprintf(stderr, "velumar_render_icons: not a size: %s\n", qPrintable(arg));
            return Usage();
        }
        sizes.append(n);
    }
    return ThemeIcons(args.first(), sizes);
}
