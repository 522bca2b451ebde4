#include "forms/about_box.h"

#include "ui_about_box.h"

#include "desktop/contrast.h"
#include "desktop/fonts.h"
#include "pictures/pictures.h"

#include <QKeyEvent>

TCaixaSobre* CaixaSobre = nullptr;

// ---- TCaixaSobre --------------------------------------------------------

// The box exists from start-up on; its controls and pictures are made the
// first time it is shown (most runs never show it).
TCaixaSobre::TCaixaSobre() {
    setObjectName(QStringLiteral("CaixaSobre"));
    setWindowTitle(QStringLiteral("Informações sobre o programa"));
    SetDialogFrame(512, 233);
    SetScreenCenter(true);
    setFont(desktop::SansSerif(13, true));
}

TCaixaSobre::~TCaixaSobre() = default;

void TCaixaSobre::BeforeShow() { BuildControls(); }

void TCaixaSobre::BuildControls() {
    // The window's name, frame and font stand as its constructor set them.
    if (!framework::MakeLayoutOnce(ui, this))
        return;
    setWindowIcon(pictures::AboutIcon());

    ui->Panel1->SetBevels(controls::Bevel::Raised, controls::Bevel::Lowered);

    ui->ProductName->setFont(desktop::SansSerif(15, true));
    ui->Copyright->setFont(desktop::SansSerif(15, true));
    ui->Label1->setFont(desktop::SansSerif(15, false));
    ui->Label2->setFont(desktop::SansSerif(13, false));
    ui->Label3->setFont(desktop::SansSerif(10, false));
    ui->Label4->setFont(desktop::SansSerif(10, false));
    ui->Label5->setFont(desktop::SansSerif(15, true));
    ui->Label6->setFont(desktop::SansSerif(15, true));

    ui->OKButton->setFont(desktop::SansSerif(15, true));
    ui->OKButton->SetGlyph(pictures::OkGlyph(true), pictures::OkGlyph(false));
    ui->OKButton->SetMargin(2);
    framework::ConnectGuarded(ui->OKButton, &QPushButton::clicked, this, [this](bool) { OKButtonClick(); });

    // A screen reader reads the texts of a box as it opens, but passes
    // over a text of one or two words as the caption of some control; these
    // two say in full what they show.
    ui->Label2->setAccessibleName(QStringLiteral("Velumar, Versão 2.5"));
    ui->Label6->setAccessibleName(QStringLiteral("Endereço de E-Mail: contato@example.com"));

    for (QLabel* l : findChildren<QLabel*>())
        layoutColours_.append({l, l->palette().color(QPalette::WindowText)});
    ApplyColours();

    // Enter reaches "Ok" itself, which always has the focus (nothing else
    // here takes it); Esc arrives in keyPressEvent.
    ui->OKButton->setFocus();
}

void TCaixaSobre::ApplyColours() {
    for (const auto& [label, wanted] : layoutColours_) {
        QPalette p = label->palette();
        // The face behind the labels is the window's (the labels and the
        // panel take it from the window, which is told of a new palette
        // before they are).
        const QColor face = palette().color(QPalette::Window);
        const QColor text = palette().color(QPalette::WindowText);
        // The web and e-mail addresses keep a link's look where they can.
        const bool address = label == ui->Label5 || label == ui->Label6;
        p.setColor(QPalette::WindowText,
                   address ? desktop::Legible({wanted, palette().color(QPalette::Link), text}, face)
                           : desktop::Legible({wanted, text}, face));
        label->setPalette(p);
    }
}

void TCaixaSobre::changeEvent(QEvent* event) {
    framework::TForm::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ApplyColours();
}

void TCaixaSobre::FormShow() { ui->OKButton->setFocus(Qt::ActiveWindowFocusReason); }

void TCaixaSobre::OKButtonClick() { Close(); }

void TCaixaSobre::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        event->accept();
        framework::Guard(ui->OKButton, [this] { OKButtonClick(); });
        return;
    }
    framework::TForm::keyPressEvent(event);
}
