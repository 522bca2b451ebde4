// A card on paper: where it stands on the printer's page, at the size the
// user chose, and the page drawn by the same code that draws the picture.
#pragma once

#include "pictures/card.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QPrinter;

namespace card_print {

enum class PaperSize { Small, Large, PageWidth };

// The sizes in the order they are offered, and their names.
QList<PaperSize> PaperSizes();
QString PaperSizeName(PaperSize size);

// The card's square on `printer`'s page, in its painter's units (device
// pixels from the printable area's corner): the size chosen, no larger
// than the printable area, centred on the paper.
QRectF CardOnPage(const QPrinter& printer, PaperSize size);

struct CardToPrint {
    pictures::CardWords Words;
    pictures::CardDesign Design = pictures::CardDesign::Plain;
    QImage Photo;
    PaperSize Size = PaperSize::Small;
};

// The card printed on one page of `printer`. False, with `why` said in
// words for the user, when the printer would not take it.
bool Print(QPrinter& printer, const CardToPrint& card, QString* why);

}  // namespace card_print
