// A push button with a picture, as the classic form library's bitmap
// button: the picture at a fixed distance from the left edge, the caption
// centred in the space to its right.
#pragma once

#include <QPixmap>
#include <QPushButton>

namespace controls {

class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    // The picture for the normal and the disabled look.
    void SetGlyph(const QPixmap& normal, const QPixmap& disabled);
    // Distance of the picture from the left edge.
    void SetMargin(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap glyph_;
    QPixmap disabledGlyph_;
    int margin_ = 2;
};

}  // namespace controls
