#include "platform/message_box.h"

#include "platform/application.h"
#include "platform/form.h"
#include "platform/session.h"
#include "platform/topmost.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPointer>
#include <QPushButton>

#include <deque>
#include <utility>

namespace platform {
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
    if (main && IsTopmost(main))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A box with an owner is tied to the owner's window by Qt; one without
    // is tied to the main window where the compositor places it (Wayland).
    if (!box.parentWidget())
        session::TieToMainWindow(&box);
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

// The box as the user sees it: caption, text, picture, and the buttons
// the flags ask for, in the program's language. Returns the Yes button of
// a question (nullptr for a notice).
QPushButton* Build(QMessageBox& box, const QString& text, const QString& caption, unsigned flags) {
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
    if ((flags & 0x0F) == MB_YESNO) {
        QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        return yes;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    return nullptr;
}

int SeamAnswer(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    testing::BoxCall call{text, caption, flags, owner, {}, {}};
    {
        QMessageBox box;
        Build(box, text, caption, flags);
        for (QAbstractButton* b : box.buttons())
            call.Buttons << b->text();
        call.Picture = box.iconPixmap();
    }
    seam.calls.push_back(std::move(call));
    if (!seam.answers.empty()) {
        int id = seam.answers.front();
        seam.answers.pop_front();
        return id;
    }
    return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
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

    QMessageBox box(Placement(owner));
    QPushButton* yes = Build(box, text, caption, flags);
    RunBox(box);
    if (yes)
        return box.clickedButton() == yes ? IDYES : IDNO;
    return IDOK;
}

void ShowMessage(const QString& text) {
    const QString caption = Application ? Application->Title : QString();
    if (seam.installed) {
        SeamAnswer(nullptr, text, caption, MB_OK);
        return;
    }
    QMessageBox box;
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

}  // namespace platform
