#include "framework/open_dialog.h"

#include "framework/file_dialog.h"

#include <optional>
#include <utility>

namespace framework {
namespace {

file_dialog::Seam<testing::OpenCall> seam;

}  // namespace

QString AskOpenFileName(QWidget* owner, const QString& caption, const QString& folder, const QString& filter) {
    if (std::optional<QString> answer = seam.Answer({caption, folder, filter}))
        return *answer;
    QFileDialog dialog(owner, caption, folder, filter);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return file_dialog::Run(dialog);
}

namespace testing {

void InstallOpenSeam() { seam.installed = true; }
void RemoveOpenSeam() { seam.Remove(); }
void QueueOpenName(const QString& name) { seam.names.push_back(name); }
std::vector<OpenCall> TakeOpenCalls() { return std::exchange(seam.calls, {}); }

}  // namespace testing
}  // namespace framework
