#include "framework/message_box.h"

#include "desktop/session.h"
#include "desktop/topmost.h"
#include "framework/application.h"
#include "framework/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPointer>
#include <QPushButton>

#include <deque>
#include <utility>

namespace framework {
namespace {

struct Seam {
    bool installed = false;
    std::deque<int> answers;
    std::vector<testing::BoxCall> calls;
} seam;

BoxPicture boxPictures = nullptr;

// Where a box stands: over its owner when that is on the screen, else over
// the main window (a box of a window still hidden at start-up would
// otherwise sit in a corner), else in the middle of the screen. While the
// main window is kept above all others, the box must be too, or it would
// open out of sight and the program would seem to hang.
QWidget* Placement(QWidget* owner) {
    if (owner && owner->isVisible())
        return owner;
    TForm* main = TForm::MainForm();
    return main && main->isVisible() ? main : nullptr;
}

void KeepReachable(QMessageBox& box) {
    TForm* main = TForm::MainForm();
    if (main && desktop::IsTopmost(main))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A box with an owner is tied to the owner's window by Qt; one without
    // is tied to the main window where the compositor places it (Wayland).
    if (!box.parentWidget())
        desktop::session::TieToMainWindow(&box, main);
}

// A short text would make the box narrower than its own caption, which the
// window manager then cuts short; keep room for the whole caption.
void FitCaption(QMessageBox& box, const QString& caption) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(caption) + 140;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0,
                  1, grid->columnCount());
}

// A box that asks Yes or No has no answer for Esc or the close box, as
// the platform's own box of that kind: the user must choose. (Left to
// itself, Qt would take "Não" as the way out, and a user pressing Esc to
// get away from the question would lose what the question was about.)
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool mustChoose = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (mustChoose && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (mustChoose) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

using Answers = std::vector<std::pair<QAbstractButton*, int>>;

// The box as the user sees it: caption, text, picture, and the buttons
// the flags ask for, in the program's language. Returns each button with
// the answer it gives.
Answers Build(Box& box, const QString& text, const QString& caption, unsigned flags) {
    KeepReachable(box);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    const unsigned icon = flags & 0xF0;
    if ((icon == MB_ICONERROR || icon == MB_ICONQUESTION) && boxPictures) {
        // Drawn for the screen's ratio: the style's pictures are bitmaps
        // that turn blurry when scaled up.
        box.setIconPixmap(boxPictures(icon, box.devicePixelRatio()));
    } else if (icon == MB_ICONERROR) {
        box.setIcon(QMessageBox::Critical);
    } else if (icon == MB_ICONQUESTION) {
        box.setIcon(QMessageBox::Question);
    } else {
        box.setIcon(QMessageBox::NoIcon);
    }
    FitCaption(box, caption);
    const unsigned buttons = flags & 0x0F;
    if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) {
        QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        if (buttons == MB_YESNOCANCEL) {
            QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            return {{yes, IDYES}, {no, IDNO}, {cancel, IDCANCEL}};
        }
        // No way out but the two buttons: the title bar offers no close box.
        box.mustChoose = true;
        box.setWindowFlag(Qt::CustomizeWindowHint, true);
        box.setWindowFlag(Qt::WindowTitleHint, true);
        box.setWindowFlag(Qt::WindowSystemMenuHint, true);
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
        return {{yes, IDYES}, {no, IDNO}};
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    return {{ok, IDOK}};
}

// The answer of a box closed without a button (the program is ending).
int Unanswered(unsigned flags) {
    switch (flags & 0x0F) {
    case MB_YESNO: return IDNO;
    case MB_YESNOCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

int AnswerOf(const Box& box, const Answers& answers, unsigned flags) {
    for (const auto& [button, id] : answers)
        if (box.clickedButton() == button)
            return id;
    return Unanswered(flags);
}

int SeamAnswer(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    testing::BoxCall call{text, caption, flags, owner, {}, {}};
    Box box;
    const Answers answers = Build(box, text, caption, flags);
    for (QAbstractButton* b : box.buttons())
        call.Buttons << b->text();
    call.Picture = box.iconPixmap();
    seam.calls.push_back(std::move(call));
    while (!seam.answers.empty()) {
        const int id = seam.answers.front();
        seam.answers.pop_front();
        if (id != testing::PressEscape && id != testing::PressCloseBox)
            return id;
        // The real box on the screen, and what the user did to it.
        box.show();
        if (id == testing::PressEscape) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box.focusWidget() ? box.focusWidget() : &box, &press);
        } else {
            box.close();
        }
        if (box.clickedButton())
            return AnswerOf(box, answers, flags);
    }
    return Unanswered(flags);
}

// A box that closes itself when the application is asked to terminate, so
// a notice never holds a closing program open.
int RunBox(QMessageBox& box) {
    if (Application) {
        if (Application->Terminated())
            return IDCANCEL;
        QPointer<QMessageBox> guard(&box);
        auto c = QObject::connect(Application, &TApplication::terminateRequested, &box,
                                  [guard] { if (guard) guard->reject(); });
        box.exec();
        QObject::disconnect(c);
    } else {
        box.exec();
    }
    return 0;
}

}  // namespace

int MessageBoxA(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    if (seam.installed)
        return SeamAnswer(owner, text, caption, flags);

    Box box(Placement(owner));
    const Answers answers = Build(box, text, caption, flags);
    RunBox(box);
    return AnswerOf(box, answers, flags);
}

void ShowMessage(const QString& text) {
    const QString caption = Application ? Application->Title : QString();
    if (seam.installed) {
        SeamAnswer(nullptr, text, caption, MB_OK);
        return;
    }
    Box box;
    Build(box, text, caption, MB_OK);
    RunBox(box);
}

void SetBoxPictures(BoxPicture draw) { boxPictures = draw; }

namespace testing {
void InstallSeam() { seam.installed = true; seam.answers.clear(); seam.calls.clear(); }
void RemoveSeam() { seam = Seam{}; }
void QueueAnswer(int id) { seam.answers.push_back(id); }
std::vector<BoxCall> TakeCalls() { return std::exchange(seam.calls, {}); }
}  // namespace testing

}  // namespace framework
