// What the open and the save dialogs share: Qt's own file dialog shown the
// same way, and the seam through which tests answer them. For the two
// dialogs' own files only.
#pragma once

#include <QFileDialog>
#include <QString>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace framework::file_dialog {

// Shows a dialog set up by its caller: Qt's own rather than the desktop's
// (its texts come from Qt's translations, and it behaves alike on every
// system we build for), modal to its owner, above the main window while
// that one is kept on top. The full name chosen, or empty.
QString Run(QFileDialog& dialog);

// Tests never run a dialog's modal loop: with the seam installed, each
// dialog asked for is recorded and answered with the next queued name.
template <class Call>
struct Seam {
    bool installed = false;
    std::deque<QString> names;
    std::vector<Call> calls;

    // The seam's answer, or nothing where it is not installed.
    std::optional<QString> Answer(Call call) {
        if (!installed)
            return std::nullopt;
        calls.push_back(std::move(call));
        if (names.empty())
            return QString();
        QString name = names.front();
        names.pop_front();
        return name;
    }
    void Remove() {
        installed = false;
        names.clear();
        calls.clear();
    }
};

}  // namespace framework::file_dialog
