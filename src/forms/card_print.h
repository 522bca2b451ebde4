// A card on paper: where it stands on the printer's page, at the size the
// user chose, and the page drawn by the same code that draws the picture.
#pragma once

#include "pictures/card.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace card_print {

enum class PaperSize { Small, Large, PageWidth };

// The sizes in the order they are offered, and their names.
QList<PaperSize> PaperSizes();
QString PaperSizeName(PaperSize size);

// The card's square on `device`'s page (a printer, or a PDF being
// written), in its painter's units (device pixels from the printable
// area's corner): the size chosen, no larger than the printable area,
// centred on the paper.
QRectF CardOnPage(const QPagedPaintDevice& device, PaperSize size);

struct CardToPrint {
    pictures::CardWords Words;
    pictures::CardDesign Design = pictures::CardDesign::Plain;
    QImage Photo;
    PaperSize Size = PaperSize::Small;
};

// The card printed on one page of `device`. False, with `why` said in
// words for the user, when the printer would not take it.
bool Print(QPagedPaintDevice& device, const CardToPrint& card, QString* why);

// The card as a PDF of `printer`'s page in `path`, whole or not at all
// (written beside it under another name, flushed to the disk, then given
// its name, and the folder flushed): for a printer set to print to a
// file, as the print dialog's "print to file" does. False, with `why`,
// when it could not be written; nothing is left behind then.
bool PrintToFile(const QPrinter& printer, const QString& path, const CardToPrint& card, QString* why);

}  // namespace card_print
