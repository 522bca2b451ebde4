// Message boxes with the flag values and results of the Windows call the
// program was designed around, plus the plain notice (ShowMessage).
//
// Tests never open a real modal loop: they install answers through
// framework::testing, and every box asked for is recorded there instead.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace framework {

enum : unsigned {
    MB_OK = 0x0000,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_ICONERROR = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_TASKMODAL = 0x2000,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// A modal box owned by `owner` (task-modal: no window of the program takes
// input meanwhile). Returns the ID of the button chosen. A box with Yes and
// No has no answer of its own for Esc or the close box: the user must
// choose. A box with an OK or a Cancel button takes Esc and the close box
// as that button.
int MessageBoxA(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

// The plain notice: no icon, caption Application->Title, one OK button that
// is default and cancel. Closes by itself once termination was requested.
void ShowMessage(const QString& text);

// The pictures the boxes show for MB_ICONQUESTION and MB_ICONERROR, drawn
// at the ratio given so that they stay sharp at any screen scale. Set once
// at start-up; until then a box shows the style's own picture.
using BoxPicture = QPixmap (*)(unsigned icon, qreal dpr);
void SetBoxPictures(BoxPicture draw);

namespace testing {

struct BoxCall {
    QString Text;
    QString Caption;
    unsigned Flags = 0;   // ShowMessage records MB_OK
    QWidget* Owner = nullptr;
    // What the box would have shown: its buttons' texts and its picture.
    QStringList Buttons;
    QPixmap Picture;
};

// While a test seam is installed, no modal box runs: each box is built as
// it would be, recorded, and answered with the next queued answer (when
// the queue is empty: IDOK for MB_OK boxes, IDNO for MB_YESNO ones, IDCANCEL
// for MB_YESNOCANCEL ones).
void InstallSeam();
void RemoveSeam();
void QueueAnswer(int id);
// Queued like answers: the box is put on the screen and gets Esc, or the
// close box's request. When the box takes that as a button, that is its
// answer; when it stays open, the next queued answer is taken.
enum : int { PressEscape = -1, PressCloseBox = -2 };
std::vector<BoxCall> TakeCalls();   // and forget them

}  // namespace testing
}  // namespace framework
