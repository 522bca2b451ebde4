#include "forms/card_print.h"
#include "forms/whole_file.h"

#include "core/io_error.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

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
    const whole_file::Outcome printed = whole_file::Write(
        path,
        [&](QIODevice& file) {
            // The page the printer was set to: its paper, margins and
            // resolution.
            QPdfWriter pdf(&file);
            pdf.setPageLayout(layout);
            pdf.setResolution(resolution);
            pdf.setTitle(title);
            pdf.setCreator(QStringLiteral("Velumar"));
            return Paint(pdf, card);
        },
        QStringLiteral("o arquivo inteiro"));
    QString reason = printed.failed;
    if (reason.isEmpty() && printed.unconfirmed)
        reason = QStringLiteral("O arquivo foi gravado, mas o sistema não confirmou que ele já está no disco (%1).")
                     .arg(QString::fromLocal8Bit(printed.unconfirmed->what()));
    if (reason.isEmpty())
        return true;
    if (why)
        *why = reason;
    return false;
}

}  // namespace card_print
