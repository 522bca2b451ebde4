// The about box: the program's name and version, the maker and two of its
// other programs. Fixed texts; "Ok", Esc, Enter and the close box hide it.
#pragma once

#include "framework/form.h"

#include <QColor>
#include <QList>
#include <QPair>

#include <memory>

class QLabel;

namespace Ui {
class TCaixaSobre;
}

class TCaixaSobre : public framework::TForm {
    Q_OBJECT
public:
    TCaixaSobre();
    ~TCaixaSobre() override;

    // "Ok" has the focus whenever the box appears.
    void FormShow() override;
    // The controls, made once, at the first showing at the latest.
    void BuildControls();
    void BeforeShow() override;

protected:
    // Esc presses "Ok" (it cancels the box), as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OKButtonClick();
    // The labels' colours, black and navy, where they read on the face
    // colour behind them; the desktop's text colour (or link colour, for
    // the addresses) where they do not.
    void ApplyColours();

    // Made by BuildControls(); none before.
    std::unique_ptr<Ui::TCaixaSobre> ui;
    QList<QPair<QLabel*, QColor>> layoutColours_;
};

extern TCaixaSobre* CaixaSobre;
