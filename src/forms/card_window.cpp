#include "forms/card_window.h"
#include "forms/whole_file.h"

#include "ui_card_window.h"

#include "desktop/fonts.h"
#include "framework/message_box.h"
#include "framework/open_dialog.h"
#include "framework/save_dialog.h"
#include "pictures/photo.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>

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

void TFormCartao::ShowFor(const QString& message, const QString& category, const QString& to) {
    message_ = message;
    if (!to.isEmpty())
        ui->EditPara->setText(to);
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
    const whole_file::Outcome saved = whole_file::Write(
        path, [this](QIODevice& file) { return Card().save(&file, "PNG"); }, QStringLiteral("o cartão inteiro"));
    if (saved.unconfirmed) {
        // The file is whole under its name; only its place on the disk is
        // not confirmed.
        framework::MessageBoxA(this,
                               QStringLiteral("O cartão foi gravado em\n%1\n\nmas o sistema não confirmou que "
                                              "ele já está no disco (%2).")
                                   .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(saved.unconfirmed->what())),
                               QStringLiteral("Salvar imagem"),
                               framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK);
    }
    if (saved.failed.isEmpty())
        return true;
    framework::MessageBoxA(this,
                           QStringLiteral("Não foi possível salvar o cartão em\n%1\n\n%2\n\nNenhum arquivo foi "
                                          "gravado. Escolha outra pasta ou libere espaço e tente de novo.")
                               .arg(QDir::toNativeSeparators(path), saved.failed),
                           QStringLiteral("Salvar imagem"),
                           framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK);
    return false;
}

void TFormCartao::BotaoFecharClick() { Close(); }

void TFormCartao::BotaoFotoClick() {
    const QString path = framework::AskOpenFileName(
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

bool TFormCartao::PrintToFile(const QString& path, const QPageLayout& layout, int resolution,
                              card_print::PaperSize size) {
    QString why;
    if (card_print::PrintToFile(path, layout, resolution, QFileInfo(SuggestedName()).completeBaseName(), ToPrint(size),
                                &why)) {
        Announce(QStringLiteral("Cartão salvo em %1").arg(QDir::toNativeSeparators(path)));
        return true;
    }
    ErrorBox(this,
             QStringLiteral("Não foi possível gravar o cartão em\n%1\n\n%2\n\nNenhum arquivo foi gravado. Escolha "
                            "outra pasta ou libere espaço e tente de novo.")
                 .arg(QDir::toNativeSeparators(path), why),
             QStringLiteral("Imprimir"));
    return false;
}

namespace {

// The printing module, beside the program (Windows, and the build) or in
// the program's library folder (an installed Linux program); loaded once.
card_print::PrintCardFunction PrintingModule(QString* looked) {
    static card_print::PrintCardFunction found = nullptr;
    if (found)
        return found;
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList places = {appDir, QDir(appDir).filePath(QStringLiteral(VELUMAR_RELATIVE_MODULEDIR))};
    for (const QString& place : places) {
        QLibrary module(QDir(place).filePath(QStringLiteral("velumar_print")));
        if (auto f = reinterpret_cast<card_print::PrintCardFunction>(module.resolve(card_print::kPrintCardSymbol))) {
            found = f;  // the module stays loaded while the program runs
            return found;
        }
        if (looked && looked->isEmpty())
            *looked = module.errorString();
    }
    return nullptr;
}

}  // namespace

void TFormCartao::BotaoImprimirClick() {
    QString looked;
    const card_print::PrintCardFunction print = PrintingModule(&looked);
    if (!print) {
        ErrorBox(this,
                 QStringLiteral("A impressão não está disponível: o módulo de impressão do Velumar não foi "
                                "encontrado ou não pôde ser carregado (%1).\n\nInstale o programa de novo.")
                     .arg(looked),
                 QStringLiteral("Imprimir"));
        return;
    }
    card_print::PrintJob job;
    job.Owner = this;
    job.DocName = QFileInfo(SuggestedName()).completeBaseName();
    job.Size = paperSize_;
    job.Paint = [this](QPagedPaintDevice& device, card_print::PaperSize size) {
        return card_print::Paint(device, ToPrint(size));
    };
    card_print::PrintOutcome outcome;
    print(job, outcome);
    paperSize_ = outcome.Size;
    switch (outcome.What) {
    case card_print::PrintOutcome::Cancelled:
        Announce(QStringLiteral("Impressão cancelada"));
        break;
    case card_print::PrintOutcome::Printed:
        Announce(QStringLiteral("Cartão enviado para a impressora"));
        break;
    case card_print::PrintOutcome::ToFile:
        // Written here, whole or not at all, and said once on the disk.
        PrintToFile(outcome.Where, outcome.Layout, outcome.Resolution, outcome.Size);
        break;
    case card_print::PrintOutcome::NoPrinter:
        ErrorBox(this,
                 QStringLiteral("Nenhuma impressora está instalada neste computador.\n\nInstale uma impressora (ou "
                                "a \u201cMicrosoft Print to PDF\u201d) nas configurações do Windows e tente de novo."),
                 QStringLiteral("Imprimir"));
        break;
    case card_print::PrintOutcome::Failed:
        ErrorBox(this,
                 QStringLiteral("Não foi possível imprimir o cartão em\n%1\n\n%2\n\nVeja se a impressora está "
                                "ligada e tente de novo.")
                     .arg(outcome.Where, outcome.Why),
                 QStringLiteral("Imprimir"));
        break;
    }
}
