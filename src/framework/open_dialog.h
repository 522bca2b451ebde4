// The dialog that asks which file to open: Qt's own, like the save dialog
// beside it, in the program's language and the same on every system,
// modal to its owner.
//
// Tests never run its modal loop: with the seam installed, each dialog
// asked for is recorded and answered with the next queued name.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace framework {

// The full name of an existing file chosen, or an empty string when the
// user cancelled. `folder` is where the dialog opens; `filter` as Qt's
// file dialogs take it ("Imagens (*.png *.jpg)").
QString AskOpenFileName(QWidget* owner, const QString& caption, const QString& folder, const QString& filter);

namespace testing {

struct OpenCall {
    QString Caption;
    QString Folder;
    QString Filter;
};

// While installed, the next queued name answers (an empty queue: cancelled).
void InstallOpenSeam();
void RemoveOpenSeam();
void QueueOpenName(const QString& name);
std::vector<OpenCall> TakeOpenCalls();  // and forget them

}  // namespace testing
}  // namespace framework
