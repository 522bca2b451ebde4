#include "framework/save_dialog.h"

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
    std::vector<testing::SaveCall> calls;
} seam;

}  // namespace

QString AskSaveFileName(QWidget* owner, const QString& caption, const QString& suggested, const QString& filter) {
    if (seam.installed) {
        seam.calls.push_back({caption, suggested, filter});
        if (seam.names.empty())
            return {};
        QString name = seam.names.front();
        seam.names.pop_front();
        return name;
    }
    // Qt's own dialog rather than the desktop's: its texts come from Qt's
    // translations, and it behaves alike on every system we build for.
    QFileDialog dialog(owner, caption, suggested, filter);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an ending gets the filter's ("Imagem PNG (*.png)").
    const qsizetype star = filter.indexOf(QLatin1String("(*."));
    const qsizetype close = filter.indexOf(u')', star);
    if (star >= 0 && close > star + 3)
        dialog.setDefaultSuffix(filter.mid(star + 3, close - star - 3));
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

void InstallSaveSeam() { seam.installed = true; }
void RemoveSaveSeam() {
    seam.installed = false;
    seam.names.clear();
    seam.calls.clear();
}
void QueueSaveName(const QString& name) { seam.names.push_back(name); }
std::vector<SaveCall> TakeSaveCalls() { return std::exchange(seam.calls, {}); }

}  // namespace testing
}  // namespace framework
