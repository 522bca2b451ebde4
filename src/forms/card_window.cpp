#include "forms/card_window.h"

#include "ui_card_window.h"

#include "core/store.h"
#include "desktop/fonts.h"
#include "framework/message_box.h"
#include "framework/save_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QShortcut>
#include <QStandardPaths>

#include <filesystem>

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

    connect(ui->EditPara, &QLineEdit::textChanged, this, [this] { Redraw(); });
    connect(ui->EditDe, &QLineEdit::textChanged, this, [this] { Redraw(); });
    connect(ui->ComboModelo, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
    framework::ConnectGuarded(ui->BotaoCopiar, &QPushButton::clicked, this, [this](bool) { BotaoCopiarClick(); });
    framework::ConnectGuarded(ui->BotaoSalvar, &QPushButton::clicked, this, [this](bool) { BotaoSalvarClick(); });
    framework::ConnectGuarded(ui->BotaoFechar, &QPushButton::clicked, this, [this](bool) { BotaoFecharClick(); });
    for (QPushButton* b : {ui->BotaoCopiar, ui->BotaoSalvar, ui->BotaoFechar})
        framework::PressOnEnter(b);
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
    card_ = pictures::DrawCard(Words(), Design());
    const qreal dpr = ui->Previa->devicePixelRatioF();
    const int side = qRound(kPreviewSide * dpr);
    QPixmap preview = QPixmap::fromImage(card_.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    preview.setDevicePixelRatio(dpr);
    ui->Previa->setPixmap(preview);
    ui->Previa->setAccessibleName(pictures::CardText(Words()));
}

QImage TFormCartao::Card() const { return card_; }

QString TFormCartao::SuggestedName() const {
    const QString slug = Slug(category_);
    return slug.isEmpty() ? QStringLiteral("cartao.png") : QStringLiteral("cartao-%1.png").arg(slug);
}

void TFormCartao::BotaoCopiarClick() {
    // Qt offers the image to Linux programs as PNG and to Windows programs
    // as the bitmap they paste.
    QApplication::clipboard()->setImage(card_);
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
        } else if (!card_.save(&file, "PNG") || !file.commit()) {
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
