// The printing module: the card window's preview step and the system's
// print dialog, on Qt's printing, which only this module links. The
// program loads it the first time a card is printed (card_window.cpp).
#include "forms/card_print.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#ifdef _WIN32
#define VELUMAR_PRINT_EXPORT extern "C" __declspec(dllexport)
#else
#define VELUMAR_PRINT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using card_print::PaperSize;

// The step before the print dialog: the page as it will print, and the
// card's size on it and the paper, chosen by the keyboard as well. Qt's
// own preview dialog offers its choices on a toolbar, out of Tab's reach.
class PrintStep : public QDialog {
public:
    PrintStep(QWidget* owner, QPrinter* printer, const card_print::PrintJob& job, const QString& note)
        : QDialog(owner), printer_(printer), job_(job) {
        setObjectName(QStringLiteral("PassoImprimir"));
        setWindowTitle(QStringLiteral("Imprimir cartão"));
        setWindowModality(Qt::WindowModal);
        auto* layout = new QVBoxLayout(this);
        preview_ = new QPrintPreviewWidget(printer, this);
        preview_->setObjectName(QStringLiteral("PreviaPagina"));
        preview_->setAccessibleName(QStringLiteral("A página como será impressa"));
        preview_->setMinimumSize(300, 360);
        preview_->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(preview_, 1);
        if (!note.isEmpty()) {
            auto* notice = new QLabel(note, this);
            notice->setObjectName(QStringLiteral("AvisoImpressora"));
            notice->setWordWrap(true);
            layout->addWidget(notice);
        }
        auto* form = new QFormLayout;
        sizes_ = new QComboBox(this);
        sizes_->setObjectName(QStringLiteral("ComboTamanho"));
        sizes_->setAccessibleName(QStringLiteral("Tamanho do cartão"));
        for (PaperSize s : card_print::PaperSizes())
            sizes_->addItem(card_print::PaperSizeName(s), int(s));
        sizes_->setCurrentIndex(std::max(0, sizes_->findData(int(job.Size))));
        auto* sizeLabel = new QLabel(QStringLiteral("&Tamanho do cartão:"), this);
        sizeLabel->setBuddy(sizes_);
        form->addRow(sizeLabel, sizes_);
        papers_ = new QComboBox(this);
        papers_->setObjectName(QStringLiteral("ComboPapel"));
        papers_->setAccessibleName(QStringLiteral("Papel"));
        papers_->addItem(QStringLiteral("A4 (21 × 29,7 cm)"), int(QPageSize::A4));
        papers_->addItem(QStringLiteral("Carta (21,6 × 27,9 cm)"), int(QPageSize::Letter));
        const QPageSize current = printer->pageLayout().pageSize();
        const int paper = papers_->findData(int(current.id()));
        if (paper < 0)
            papers_->addItem(current.name(), int(current.id()));
        papers_->setCurrentIndex(paper < 0 ? papers_->count() - 1 : paper);
        auto* paperLabel = new QLabel(QStringLiteral("P&apel:"), this);
        paperLabel->setBuddy(papers_);
        form->addRow(paperLabel, papers_);
        layout->addLayout(form);
        auto* buttons = new QDialogButtonBox(this);
        auto* print = buttons->addButton(QStringLiteral("&Imprimir…"), QDialogButtonBox::AcceptRole);
        print->setObjectName(QStringLiteral("BotaoImprimir"));
        auto* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("BotaoCancelar"));
        print->setDefault(true);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { job_.Paint(*p, Size()); });
        connect(sizes_, &QComboBox::currentIndexChanged, preview_, &QPrintPreviewWidget::updatePreview);
        connect(papers_, &QComboBox::currentIndexChanged, this, [this] {
            printer_->setPageSize(QPageSize(QPageSize::PageSizeId(papers_->currentData().toInt())));
            preview_->updatePreview();
        });
        // Never smaller than its controls need, on any screen.
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        sizes_->setFocus();
    }

    PaperSize Size() const { return PaperSize(sizes_->currentData().toInt()); }

private:
    QPrinter* printer_;
    const card_print::PrintJob& job_;
    QPrintPreviewWidget* preview_;
    QComboBox* sizes_;
    QComboBox* papers_;
};

}  // namespace

VELUMAR_PRINT_EXPORT void velumar_print_card(const card_print::PrintJob& job, card_print::PrintOutcome& outcome) {
    using Outcome = card_print::PrintOutcome;
    outcome = {};
    outcome.Size = job.Size;
    QString note;
    if (QPrinterInfo::availablePrinters().isEmpty()) {
#ifdef _WIN32
        // Windows prints to a file only through a printer of its own.
        outcome.What = Outcome::NoPrinter;
        return;
#else
        note = QStringLiteral("Nenhuma impressora está instalada: no próximo passo, o cartão pode ser gravado "
                              "num arquivo PDF.");
#endif
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(false);
    printer.setDocName(job.DocName);
    PrintStep step(job.Owner, &printer, job, note);
    if (step.exec() != QDialog::Accepted)
        return;
    outcome.Size = step.Size();
    QPrintDialog dialog(&printer, job.Owner);
    dialog.setObjectName(QStringLiteral("DialogoImprimir"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // To a file: the program writes it, whole or not at all.
        outcome.What = Outcome::ToFile;
        outcome.Where = printer.outputFileName();
        outcome.Layout = printer.pageLayout();
        outcome.Resolution = printer.resolution();
        return;
    }
    outcome.Where = printer.printerName();
    if (!job.Paint(printer, outcome.Size)) {
        outcome.What = Outcome::Failed;
        outcome.Why = QStringLiteral("A impressora não aceitou o trabalho.");
    } else if (printer.printerState() == QPrinter::Error) {
        outcome.What = Outcome::Failed;
        outcome.Why = QStringLiteral("A impressora informou um erro ao receber o cartão.");
    } else {
        outcome.What = Outcome::Printed;
    }
}
