/*
 * Paints the button in layers: the style draws the bevel and focus frame, while picture and
 * caption are placed here from the stored margin. The setters only store and request a repaint, so
 * their order is free.
 */
#include "controls/bit_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace controls {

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
    // Emptied so that the style has no caption or icon of its own to paint.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, option);

    // A pressed button shifts its contents the way the style does.
    QPoint shift;
    if (isDown() || isChecked())
        shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));

    // A disabled button without a disabled picture shows the normal one.
    const QPixmap& glyph = isEnabled() || disabledGlyph_.isNull() ? glyph_ : disabledGlyph_;
    int textLeft = margin_;
    if (!glyph.isNull()) {
        // Layout units, not pixels: a 32-pixel picture at ratio 2 counts as 16.
        const QSize size = glyph.deviceIndependentSize().toSize();
        p.drawPixmap(QPoint(margin_, (height() - size.height()) / 2) + shift, glyph);
        textLeft = margin_ + size.width();
    }
    // At width 100, margin 2 and picture width 16, the caption gets 82 units from 18 on, centred
    // near 59.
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

}  // namespace controls
