// A spin button of two halves, one above the other, each with a glyph.
// Holding a half repeats its click; Up and Left press the upper half, Down
// and Right the lower one, while the control has the focus.
// To assistive technology it is a spin button.
#pragma once

#include <QPixmap>
#include <QWidget>

class QToolButton;

namespace controls {

class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent = nullptr);

    void SetUpGlyph(const QPixmap& glyph);
    void SetDownGlyph(const QPixmap& glyph);
    QToolButton* UpHalf() const { return up_; }
    QToolButton* DownHalf() const { return down_; }

signals:
    void UpClick();
    void DownClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace controls
