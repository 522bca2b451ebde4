// A card on paper: where it stands on the printer's page, at the size the
// user chose, and the page drawn by the same code that draws the picture.
//
// What needs Qt's printing (the printers, the print dialog, the preview)
// lives in a module of its own, card_printer.cpp, loaded the first time a
// card is printed: the program does not load Qt's printing at start-up.
// The module and the program share only the plain types below.
#pragma once

#include "pictures/card.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace card_print {

enum class PaperSize { Small, Large, PageWidth };

// The sizes in the order they are offered, and their names.
inline QList<PaperSize> PaperSizes() { return {PaperSize::Small, PaperSize::Large, PaperSize::PageWidth}; }
inline QString PaperSizeName(PaperSize size) {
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

// The card drawn on one page of `device`; false when the device would not
// take it.
bool Paint(QPagedPaintDevice& device, const CardToPrint& card);

// The card as a PDF of the page `layout` at `resolution` dots an inch in
// `path`, whole or not at all (written beside it under another name,
// flushed to the disk, then given its name, and the folder flushed): what
// the print dialog's "print to file" asks for. False, with `why` in words
// for the user, when it could not be written; nothing is left behind then.
bool PrintToFile(const QString& path, const QPageLayout& layout, int resolution, const QString& title,
                 const CardToPrint& card, QString* why);

// ---- between the program and the printing module --------------------------

struct PrintJob {
    QWidget* Owner = nullptr;
    QString DocName;  // the job's name at the printer, and the PDF's title
    PaperSize Size = PaperSize::Small;
    // The card drawn at a size on a page, by the program's own code
    // (Paint above); false when the device would not take it.
    std::function<bool(QPagedPaintDevice&, PaperSize)> Paint;
};

struct PrintOutcome {
    enum Kind { Cancelled, Printed, ToFile, NoPrinter, Failed };
    Kind What = Cancelled;
    PaperSize Size = PaperSize::Small;  // as chosen in the preview step
    QString Where;                      // the printer's name, or the file's
    QString Why;                        // for Failed
    // For ToFile: the page chosen, for the program to write the PDF.
    QPageLayout Layout;
    int Resolution = 300;
};

// The module's one entry point, by this name: the preview step, then the
// system's print dialog, then the page printed (or, to a file, handed
// back to be written whole).
using PrintCardFunction = void (*)(const PrintJob& job, PrintOutcome& outcome);
inline constexpr const char* kPrintCardSymbol = "velumar_print_card";

}  // namespace card_print
