#include "platform/form.h"

#include "platform/application.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace platform {

TForm* TForm::mainForm_ = nullptr;

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {}

bool TForm::IsMainForm() const { return mainForm_ == this; }
TForm* TForm::MainForm() { return mainForm_; }

void TForm::SetDialogFrame(int clientWidth, int clientHeight) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(clientWidth, clientHeight);
}

void TForm::Show() {
    if (!shownOnce_ && screenCenter_) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            // Centre the whole window, frame included. A window's frame is
            // known only once it is on the screen, so take it from the main
            // window when that one is already there (the window manager
            // gives our dialogs the same frame); the first window of all
            // centres its client area.
            QMargins frame;
            if (mainForm_ && mainForm_ != this && mainForm_->isVisible()) {
                const QRect outer = mainForm_->frameGeometry(), inner = mainForm_->geometry();
                frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                 outer.right() - inner.right(), outer.bottom() - inner.bottom());
            }
            const QRect area = screen->geometry();
            const int outerWidth = width() + frame.left() + frame.right();
            const int outerHeight = height() + frame.top() + frame.bottom();
            move(area.x() + (area.width() - outerWidth) / 2, area.y() + (area.height() - outerHeight) / 2);
        }
    }
    shownOnce_ = true;
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TForm::Close() {
    if (IsMainForm()) {
        if (Application)
            Application->Terminate();
        hide();
    } else {
        hide();
    }
}

void TForm::closeEvent(QCloseEvent* event) {
    // The close box does what Close() does; the window object stays.
    event->ignore();
    Guard(this, [this] { Close(); });
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Guard(this, [this] { FormShow(); });
}

}  // namespace platform
