#include "framework/open_dialog.h"

#include "desktop/topmost.h"
#include "framework/form.h"

#include <QFileDialog>

#include <deque>
#include <utility>

namespace framework {
namespace {

struct Seam {
    bool installed = false;
    std::deque<QString> names;
    std::vector<testing::OpenCall> calls;
} seam;

}  // namespace

QString AskOpenFileName(QWidget* owner, const QString& caption, const QString& folder, const QString& filter) {
    if (seam.installed) {
        seam.calls.push_back({caption, folder, filter});
        if (seam.names.empty())
            return {};
        QString name = seam.names.front();
        seam.names.pop_front();
        return name;
    }
    // Qt's own dialog, as for saving: its texts come from Qt's translations
    // and it behaves alike on every system we build for.
    QFileDialog dialog(owner, caption, folder, filter);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowModality(Qt::WindowModal);
    // While the main window is kept above the others, the dialog must be
    // too, or it would open out of sight.
    if (TForm* main = TForm::MainForm(); main && desktop::IsTopmost(main))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

namespace testing {

void InstallOpenSeam() { seam.installed = true; }
void RemoveOpenSeam() {
    seam.installed = false;
    seam.names.clear();
    seam.calls.clear();
}
void QueueOpenName(const QString& name) { seam.names.push_back(name); }
std::vector<OpenCall> TakeOpenCalls() { return std::exchange(seam.calls, {}); }

}  // namespace testing
}  // namespace framework
