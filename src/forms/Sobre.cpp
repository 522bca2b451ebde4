#include "forms/Sobre.h"

#include "forms/pictures.h"
#include "platform/fonts.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

TCaixaSobre* CaixaSobre = nullptr;

// ---- TBitBtn ------------------------------------------------------------

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {}

void TBitBtn::SetGlyph(const QPixmap& normal, const QPixmap& disabled) {
    glyph_ = normal;
    disabledGlyph_ = disabled;
    update();
}

void TBitBtn::SetMargin(int pixels) {
    margin_ = pixels;
    update();
}

void TBitBtn::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, option);

    // A pressed button shifts its contents the way the style does.
    QPoint shift;
    if (isDown() || isChecked())
        shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));

    const QPixmap& glyph = isEnabled() || disabledGlyph_.isNull() ? glyph_ : disabledGlyph_;
    int textLeft = margin_;
    if (!glyph.isNull()) {
        const QSize size = glyph.deviceIndependentSize().toSize();
        p.drawPixmap(QPoint(margin_, (height() - size.height()) / 2) + shift, glyph);
        textLeft = margin_ + size.width();
    }
    const QRect rest = QRect(textLeft, 0, width() - textLeft, height()).translated(shift);
    p.drawItemText(rest, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                   QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// ---- TCaixaSobre --------------------------------------------------------

TCaixaSobre::TCaixaSobre() {
    setupUi(this);
    setObjectName(QStringLiteral("CaixaSobre"));
    SetDialogFrame(512, 233);
    SetScreenCenter(true);
    setWindowIcon(pictures::AboutIcon());
    setFont(platform::SansSerif(13, true));

    Panel1->SetBevels(platform::Bevel::Raised, platform::Bevel::Lowered);

    ProductName->setFont(platform::SansSerif(15, true));
    Copyright->setFont(platform::SansSerif(15, true));
    Label1->setFont(platform::SansSerif(15, false));
    Label2->setFont(platform::SansSerif(13, false));
    Label3->setFont(platform::SansSerif(10, false));
    Label4->setFont(platform::SansSerif(10, false));
    Label5->setFont(platform::SansSerif(15, true));
    Label6->setFont(platform::SansSerif(15, true));

    OKButton->setFont(platform::SansSerif(15, true));
    OKButton->SetGlyph(pictures::OkGlyph(true), pictures::OkGlyph(false));
    OKButton->SetMargin(2);
    platform::ConnectGuarded(OKButton, &QPushButton::clicked, this, [this](bool) { OKButtonClick(); });

    // Enter reaches "Ok" itself, which always has the focus (nothing else
    // here takes it); Esc arrives in keyPressEvent.
    OKButton->setFocus();
}

void TCaixaSobre::FormShow() { OKButton->setFocus(Qt::ActiveWindowFocusReason); }

void TCaixaSobre::OKButtonClick() { Close(); }

void TCaixaSobre::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        event->accept();
        platform::Guard(OKButton, [this] { OKButtonClick(); });
        return;
    }
    platform::TForm::keyPressEvent(event);
}
