#include "desktop/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace desktop {

bool LoadQtTranslations() {
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // The program speaks Brazilian Portuguese whatever the desktop's
    // language, so the file is named outright rather than chosen by locale.
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace desktop
