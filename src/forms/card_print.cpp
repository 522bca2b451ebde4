#include "forms/card_print.h"

#include "core/io_error.h"
#include "core/store.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>

namespace card_print {

QRectF CardOnPage(const QPagedPaintDevice& device, PaperSize size) {
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRectF paper = layout.fullRectPixels(dpi);
    const QRectF printable = layout.paintRectPixels(dpi);
    const qreal perMm = dpi / 25.4;
    const qreal room = std::min(printable.width(), printable.height());
    qreal side = room;
    if (size == PaperSize::Small)
        side = std::min(room, 100 * perMm);
    else if (size == PaperSize::Large)
        side = std::min(room, 150 * perMm);
    // Centred on the sheet, which is what the eye measures, and then kept
    // inside what the printer can reach where the margins are uneven.
    QRectF card(paper.center() - QPointF(side, side) / 2, QSizeF(side, side));
    card.moveLeft(std::clamp(card.left(), printable.left(), printable.right() - side));
    card.moveTop(std::clamp(card.top(), printable.top(), printable.bottom() - side));
    // The painter's origin is the printable area's corner.
    return card.translated(-printable.topLeft());
}

bool Paint(QPagedPaintDevice& device, const CardToPrint& card) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    pictures::PaintCard(painter, CardOnPage(device, card.Size), card.Words, card.Design, card.Photo);
    return painter.end();
}

bool PrintToFile(const QString& path, const QPageLayout& layout, int resolution, const QString& title,
                 const CardToPrint& card, QString* why) {
    const QString folder = QFileInfo(path).absolutePath();
    QString reason;
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            reason = QFileInfo(folder).isDir() ? QStringLiteral("Não é possível criar um arquivo nessa pasta.")
                                               : QStringLiteral("A pasta não existe.");
        } else {
            // The page the printer was set to: its paper, margins and
            // resolution.
            QPdfWriter pdf(&file);
            pdf.setPageLayout(layout);
            pdf.setResolution(resolution);
            pdf.setTitle(title);
            pdf.setCreator(QStringLiteral("Velumar"));
            // flush() first: QSaveFile's commit() does not see a write
            // that fails in the last flush of its buffer.
            if (!Paint(pdf, card) || !file.flush() || !file.commit())
                reason = file.error() == QFileDevice::WriteError
                             ? QStringLiteral("Não havia espaço no disco para o arquivo inteiro.")
                             : QStringLiteral("O arquivo não pôde ser concluído.");
        }
        if (!reason.isEmpty() && !file.errorString().isEmpty())
            reason += QStringLiteral(" (%1)").arg(file.errorString());
    }
    if (reason.isEmpty()) {
        // The new name on the disk too, so that a power cut keeps the file.
        try {
            namespace store = velumar::core::store;
            const auto step = velumar::core::OnFolder("flush the folder of the printed card");
            store::SyncFolder(store::OpenFolder(std::filesystem::path(folder.toStdU16String()), step), step);
            return true;
        } catch (const velumar::core::IoError& e) {
            reason = QStringLiteral("O arquivo foi gravado, mas o sistema não confirmou que ele já está no disco "
                                    "(%1).")
                         .arg(QString::fromLocal8Bit(e.what()));
        }
    }
    if (why)
        *why = reason;
    return false;
}

}  // namespace card_print
