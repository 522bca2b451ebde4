// The about box: the program's name and version, the maker and two of its
// other programs. Fixed texts; "Ok", Esc, Enter and the close box hide it.
#pragma once

#include "platform/form.h"

#include <QPixmap>
#include <QPushButton>

// A push button with a picture at a fixed distance from its left edge and
// the caption centred in the space to the right of the picture. Declared
// before the layout header, which builds one.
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

#include "ui_Sobre.h"

class TCaixaSobre : public platform::TForm, public Ui::TCaixaSobre {
    Q_OBJECT
public:
    TCaixaSobre();

    // "Ok" has the focus whenever the box appears.
    void FormShow() override;

    void OKButtonClick();

protected:
    // Esc presses "Ok" (it cancels the box), as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;
};

extern TCaixaSobre* CaixaSobre;
