#include "forms/card_print.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace card_print {

QList<PaperSize> PaperSizes() { return {PaperSize::Small, PaperSize::Large, PaperSize::PageWidth}; }

QString PaperSizeName(PaperSize size) {
    switch (size) {
    case PaperSize::Small:
        return QStringLiteral("10 × 10 cm");
    case PaperSize::Large:
        return QStringLiteral("15 × 15 cm");
    case PaperSize::PageWidth:
        return QStringLiteral("Largura da página");
    }
    return {};
}

QRectF CardOnPage(const QPrinter& printer, PaperSize size) {
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const qreal perMm = printer.resolution() / 25.4;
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

bool Print(QPrinter& printer, const CardToPrint& card, QString* why) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (why)
            *why = QStringLiteral("A impressora não aceitou o trabalho.");
        return false;
    }
    pictures::PaintCard(painter, CardOnPage(printer, card.Size), card.Words, card.Design, card.Photo);
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        if (why)
            *why = QStringLiteral("A impressora informou um erro ao receber o cartão.");
        return false;
    }
    return true;
}

}  // namespace card_print
