#include "forms/card_window.h"

#include "ui_card_window.h"

#include "core/store.h"
#include "desktop/fonts.h"
#include "framework/message_box.h"
#include "framework/open_dialog.h"
#include "framework/save_dialog.h"
#include "pictures/photo.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>

TFormCartao* FormCartao = nullptr;

namespace {

// The preview's side, in the window's own units.
constexpr int kPreviewSide = 340;

// "Aniversário \\ Geral" -> "aniversario-geral": letters without their
// accents, everything else a single dash.
QString Slug(const QString& text) {
    QString slug;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isMark())
            continue;
        if (c.unicode() < 128 && c.isLetterOrNumber())
            slug += c.toLower();
        else if (!slug.endsWith(u'-') && !slug.isEmpty())
            slug += u'-';
    }
    while (slug.endsWith(u'-'))
        slug.chop(1);
    return slug;
}

// The folder pictures go to, or the home folder where there is none.
QString PicturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

void ErrorBox(QWidget* owner, const QString& text, const QString& caption) {
    framework::MessageBoxA(owner, text, caption, framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK);
}

// The step before the print dialog: the page as it will print, and the
// card's size on it and the paper, chosen by the keyboard as well. Qt's
// own preview dialog offers its choices on a toolbar, out of Tab's reach.
class PrintStep : public QDialog {
public:
    PrintStep(QWidget* owner, QPrinter* printer, const std::function<card_print::CardToPrint(card_print::PaperSize)>& card,
              card_print::PaperSize size, const QString& note)
        : QDialog(owner), printer_(printer), card_(card) {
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
        for (card_print::PaperSize s : card_print::PaperSizes())
            sizes_->addItem(card_print::PaperSizeName(s), int(s));
        sizes_->setCurrentIndex(std::max(0, sizes_->findData(int(size))));
        auto* sizeLabel = new QLabel(QStringLiteral("&Tamanho do cartão:"), this);
        sizeLabel->setBuddy(sizes_);
        form->addRow(sizeLabel, sizes_);
        papers_ = new QComboBox(this);
        papers_->setObjectName(QStringLiteral("ComboPapel"));
        papers_->setAccessibleName(QStringLiteral("Papel"));
        papers_->addItem(QStringLiteral("A4 (21 × 29,7 cm)"), int(QPageSize::A4));
        papers_->addItem(QStringLiteral("Carta (21,6 × 27,9 cm)"), int(QPageSize::Letter));
        const int paper = papers_->findData(int(printer->pageLayout().pageSize().id()));
        if (paper < 0)
            papers_->addItem(printer->pageLayout().pageSize().name(), int(printer->pageLayout().pageSize().id()));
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
        connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
            QString ignored;
            card_print::Print(*p, card_(Size()), &ignored);
        });
        connect(sizes_, &QComboBox::currentIndexChanged, preview_, &QPrintPreviewWidget::updatePreview);
        // Never smaller than its controls need, on any screen.
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        connect(papers_, &QComboBox::currentIndexChanged, this, [this] {
            printer_->setPageSize(QPageSize(QPageSize::PageSizeId(papers_->currentData().toInt())));
            preview_->updatePreview();
        });
        sizes_->setFocus();
    }

    card_print::PaperSize Size() const { return card_print::PaperSize(sizes_->currentData().toInt()); }

private:
    QPrinter* printer_;
    std::function<card_print::CardToPrint(card_print::PaperSize)> card_;
    QPrintPreviewWidget* preview_;
    QComboBox* sizes_;
    QComboBox* papers_;
};

}  // namespace

TFormCartao* TFormCartao::Instance() {
    if (!FormCartao)
        framework::CreateForm(FormCartao, false);
    return FormCartao;
}

TFormCartao::TFormCartao() : ui(std::make_unique<Ui::TFormCartao>()) {
    setFont(desktop::SansSerif(13));
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormCartao"));
    setWindowTitle(QStringLiteral("Cartão - Velumar 2.5"));
    ui->LabelPara->setBuddy(ui->EditPara);
    ui->LabelDe->setBuddy(ui->EditDe);
    ui->LabelModelo->setBuddy(ui->ComboModelo);
    for (pictures::CardDesign d : pictures::CardDesigns())
        ui->ComboModelo->addItem(pictures::CardDesignName(d), int(d));
    // A fixed size that still holds every control at large fonts.
    const QSize wanted = sizeHint().expandedTo(QSize(600, 356));
    SetDialogFrame(wanted.width(), wanted.height());
    SetScreenCenter(true);
    folder_ = PicturesFolder();
    photoFolder_ = folder_;

    connect(ui->EditPara, &QLineEdit::textChanged, this, [this] { Redraw(); });
    connect(ui->EditDe, &QLineEdit::textChanged, this, [this] { Redraw(); });
    connect(ui->ComboModelo, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
    framework::ConnectGuarded(ui->BotaoCopiar, &QPushButton::clicked, this, [this](bool) { BotaoCopiarClick(); });
    framework::ConnectGuarded(ui->BotaoSalvar, &QPushButton::clicked, this, [this](bool) { BotaoSalvarClick(); });
    framework::ConnectGuarded(ui->BotaoFechar, &QPushButton::clicked, this, [this](bool) { BotaoFecharClick(); });
    framework::ConnectGuarded(ui->BotaoFoto, &QPushButton::clicked, this, [this](bool) { BotaoFotoClick(); });
    framework::ConnectGuarded(ui->BotaoSemFoto, &QPushButton::clicked, this, [this](bool) { BotaoSemFotoClick(); });
    framework::ConnectGuarded(ui->BotaoImprimir, &QPushButton::clicked, this, [this](bool) { BotaoImprimirClick(); });
    for (QPushButton* b : {ui->BotaoFoto, ui->BotaoSemFoto, ui->BotaoCopiar, ui->BotaoSalvar, ui->BotaoImprimir,
                           ui->BotaoFechar})
        framework::PressOnEnter(b);
    ui->BotaoSemFoto->setEnabled(false);
    auto* print = new QShortcut(QKeySequence::Print, this);
    print->setContext(Qt::WindowShortcut);
    connect(print, &QShortcut::activated, ui->BotaoImprimir, &QPushButton::click);
    // The card's faces, from the program's resources: loaded here, when a
    // card is first asked for, and not at start-up.
    pictures::LoadCardFaces();
    // Esc hides the window, as "Fechar" does (an open list of designs
    // takes it first, and only closes).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, ui->BotaoFechar, &QPushButton::click);
    ui->Previa->setFocusPolicy(Qt::NoFocus);
}

TFormCartao::~TFormCartao() {
    if (FormCartao == this)
        FormCartao = nullptr;
}

void TFormCartao::ShowFor(const QString& message, const QString& category) {
    message_ = message;
    category_ = category;
    const int index = ui->ComboModelo->findData(int(pictures::DesignForCategory(category)));
    {
        const QSignalBlocker quiet(ui->ComboModelo);
        ui->ComboModelo->setCurrentIndex(std::max(0, index));
    }
    Redraw();
    Show();
}

void TFormCartao::FormShow() { ui->EditPara->setFocus(Qt::ActiveWindowFocusReason); }

pictures::CardWords TFormCartao::Words() const { return {ui->EditPara->text(), message_, ui->EditDe->text()}; }

pictures::CardDesign TFormCartao::Design() const {
    return pictures::CardDesign(ui->ComboModelo->currentData().toInt());
}

void TFormCartao::Redraw() {
    card_ = QImage();
    // The preview drawn for the screen by the card's own code, at the
    // screen's pixels; the photo was scaled once, when it was opened.
    const qreal dpr = ui->Previa->devicePixelRatioF();
    const int side = qRound(kPreviewSide * dpr);
    if (!photo_.isNull() && previewPhoto_.width() != side)
        previewPhoto_ = photo_.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap preview(side, side);
    {
        QPainter p(&preview);
        pictures::PaintCard(p, QRectF(0, 0, side, side), Words(), Design(), previewPhoto_, &previewCache_);
    }
    preview.setDevicePixelRatio(dpr);
    ui->Previa->setPixmap(preview);
    const QString words = pictures::CardText(Words());
    ui->Previa->setAccessibleName(photo_.isNull() ? words
                                                  : QStringLiteral("%1\nAo fundo, a foto %2").arg(words, photoName_));
}

QImage TFormCartao::Card() const {
    if (card_.isNull())
        card_ = pictures::DrawCard(Words(), Design(), photo_);
    return card_;
}

QString TFormCartao::SuggestedName() const {
    const QString slug = Slug(category_);
    return slug.isEmpty() ? QStringLiteral("cartao.png") : QStringLiteral("cartao-%1.png").arg(slug);
}

void TFormCartao::BotaoCopiarClick() {
    // Qt offers the image to Linux programs as PNG and to Windows programs
    // as the bitmap they paste.
    QApplication::clipboard()->setImage(Card());
    Announce(QStringLiteral("Cartão copiado"));
}

void TFormCartao::BotaoSalvarClick() {
    const QString path =
        framework::AskSaveFileName(this, QStringLiteral("Salvar imagem"), QDir(folder_).filePath(SuggestedName()),
                                   QStringLiteral("Imagem PNG (*.png)"));
    if (path.isEmpty())
        return;
    if (SaveTo(path)) {
        folder_ = QFileInfo(path).absolutePath();
        Announce(QStringLiteral("Cartão salvo em %1").arg(QDir::toNativeSeparators(path)));
    }
}

bool TFormCartao::SaveTo(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    QString why;
    {
        // Written beside the name under another one, and given the name only
        // once whole and on the disk: a failure leaves nothing behind.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            why = QFileInfo(folder).isDir() ? QStringLiteral("Não é possível criar um arquivo nessa pasta.")
                                            : QStringLiteral("A pasta não existe.");
        } else if (!Card().save(&file, "PNG") || !file.flush() || !file.commit()) {
            // flush() first: QSaveFile's commit() does not see a write that
            // fails in the last flush of its buffer, and would give the
            // name to a cut file.
            why = file.error() == QFileDevice::WriteError
                      ? QStringLiteral("Não havia espaço no disco para o cartão inteiro.")
                      : QStringLiteral("O arquivo não pôde ser concluído.");
        }
        if (!why.isEmpty() && !file.errorString().isEmpty())
            why += QStringLiteral(" (%1)").arg(file.errorString());
    }
    if (why.isEmpty()) {
        // The new name on the disk too, so that a power cut keeps the card.
        try {
            namespace store = velumar::core::store;
            const auto step = velumar::core::OnFolder("flush the folder of the card");
            store::SyncFolder(store::OpenFolder(std::filesystem::path(folder.toStdU16String()), step), step);
            return true;
        } catch (const velumar::core::IoError& e) {
            // The file is whole under its name; only its place on the disk
            // is not confirmed.
            framework::MessageBoxA(this,
                                   QStringLiteral("O cartão foi gravado em\n%1\n\nmas o sistema não confirmou que "
                                                  "ele já está no disco (%2).")
                                       .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(e.what())),
                                   QStringLiteral("Salvar imagem"),
                                   framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK);
            return true;
        }
    }
    framework::MessageBoxA(this,
                           QStringLiteral("Não foi possível salvar o cartão em\n%1\n\n%2\n\nNenhum arquivo foi "
                                          "gravado. Escolha outra pasta ou libere espaço e tente de novo.")
                               .arg(QDir::toNativeSeparators(path), why),
                           QStringLiteral("Salvar imagem"),
                           framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK);
    return false;
}

void TFormCartao::BotaoFecharClick() { Close(); }

void TFormCartao::BotaoFotoClick() {
    const QString path = framework::OpenFileName(
        this, QStringLiteral("Usar uma foto"), photoFolder_,
        QStringLiteral("Imagens (%1);;Todos os arquivos (*)").arg(pictures::CardPhotoPatterns()));
    if (path.isEmpty())
        return;
    photoFolder_ = QFileInfo(path).absolutePath();
    UsePhoto(path);
}

bool TFormCartao::UsePhoto(const QString& path) {
    const pictures::CardPhoto photo = pictures::ReadCardPhoto(path);
    if (photo.Image.isNull()) {
        ErrorBox(this,
                 QStringLiteral("Não foi possível usar a foto\n%1\n\n%2\n\nO cartão continua como estava.")
                     .arg(QDir::toNativeSeparators(path), photo.Error),
                 QStringLiteral("Usar uma foto"));
        return false;
    }
    photo_ = photo.Image;
    previewPhoto_ = QImage();
    previewCache_ = {};
    photoName_ = QFileInfo(path).fileName();
    ui->BotaoSemFoto->setEnabled(true);
    Redraw();
    Announce(QStringLiteral("Foto: %1").arg(photoName_));
    return true;
}

void TFormCartao::BotaoSemFotoClick() {
    DropPhoto();
    Announce(QStringLiteral("Sem foto"));
}

void TFormCartao::DropPhoto() {
    photo_ = QImage();
    previewPhoto_ = QImage();
    previewCache_ = {};
    photoName_.clear();
    // The focus leaves the button it disables for the one beside it.
    if (ui->BotaoSemFoto->hasFocus())
        ui->BotaoFoto->setFocus();
    ui->BotaoSemFoto->setEnabled(false);
    Redraw();
}

card_print::CardToPrint TFormCartao::ToPrint(card_print::PaperSize size) const {
    return {Words(), Design(), photo_, size};
}

bool TFormCartao::PrintTo(QPrinter& printer, card_print::PaperSize size) {
    QString why;
    // To a file, the card is written whole or not at all, and on the disk
    // before the window says so.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    const bool done = toFile ? card_print::PrintToFile(printer, printer.outputFileName(), ToPrint(size), &why)
                             : card_print::Print(printer, ToPrint(size), &why);
    if (done) {
        if (toFile)
            Announce(QStringLiteral("Cartão salvo em %1").arg(QDir::toNativeSeparators(printer.outputFileName())));
        else
            Announce(QStringLiteral("Cartão enviado para a impressora"));
        return true;
    }
    const QString where = toFile ? QDir::toNativeSeparators(printer.outputFileName()) : printer.printerName();
    ErrorBox(this,
             toFile ? QStringLiteral("Não foi possível gravar o cartão em\n%1\n\n%2\n\nNenhum arquivo foi gravado. "
                                     "Escolha outra pasta ou libere espaço e tente de novo.")
                          .arg(where, why)
                    : QStringLiteral("Não foi possível imprimir o cartão em\n%1\n\n%2\n\nVeja se a impressora está "
                                     "ligada e tente de novo.")
                          .arg(where, why),
             QStringLiteral("Imprimir"));
    return false;
}

void TFormCartao::BotaoImprimirClick() {
    QString note;
    if (QPrinterInfo::availablePrinters().isEmpty()) {
#ifdef _WIN32
        ErrorBox(this,
                 QStringLiteral("Nenhuma impressora está instalada neste computador.\n\nInstale uma impressora (ou "
                                "a \u201cMicrosoft Print to PDF\u201d) nas configurações do Windows e tente de novo."),
                 QStringLiteral("Imprimir"));
        return;
#else
        note = QStringLiteral("Nenhuma impressora está instalada: no próximo passo, o cartão pode ser gravado "
                              "num arquivo PDF.");
#endif
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(false);
    printer.setDocName(QFileInfo(SuggestedName()).completeBaseName());
    PrintStep step(this, &printer, [this](card_print::PaperSize s) { return ToPrint(s); }, paperSize_, note);
    if (step.exec() != QDialog::Accepted) {
        Announce(QStringLiteral("Impressão cancelada"));
        return;
    }
    paperSize_ = step.Size();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("DialogoImprimir"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) {
        Announce(QStringLiteral("Impressão cancelada"));
        return;
    }
    PrintTo(printer, paperSize_);
}
