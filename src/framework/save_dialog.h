// The dialog that asks where to save a file: Qt's own, in the program's
// language and the same on every system, modal to its owner.
//
// Tests never run its modal loop: with the seam installed, each dialog
// asked for is recorded and answered with the next queued name.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace framework {

// The full name chosen, or an empty string when the user cancelled.
// `suggested` is the full name the dialog opens with (its folder and file).
QString AskSaveFileName(QWidget* owner, const QString& caption, const QString& suggested, const QString& filter);

namespace testing {

struct SaveCall {
    QString Caption;
    QString Suggested;
    QString Filter;
};

// While installed, the next queued name answers (an empty queue: cancelled).
void InstallSaveSeam();
void RemoveSaveSeam();
void QueueSaveName(const QString& name);
std::vector<SaveCall> TakeSaveCalls();  // and forget them

}  // namespace testing
}  // namespace framework
