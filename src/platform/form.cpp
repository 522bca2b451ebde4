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
            const QRect area = screen->geometry();
            // The frame is not known before the first mapping; centre the
            // client area, which is what a person sees as "the window".
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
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
