#include "desktop/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace desktop {

void RegisterFontSubstitutes() {
    // Liberation Sans has Arial's metrics, so the layouts' captions fit
    // their boxes as designed; the rest are fallbacks.
    const QStringList fallbacks = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                   QStringLiteral("FreeSans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), fallbacks);
    QFont::insertSubstitutions(QStringLiteral("Arial"), fallbacks);
}

namespace {

// The face a layout's font name stands for here. Where the name is missing
// (Linux), Qt's substitutes above answer. Where it names a bitmap face
// (Windows' own "MS Sans Serif", or wine's), that face has a few fixed sizes
// and no bold of its own, so its scalable successor draws instead.
QString Face(const QString& name, const QStringList& successors) {
    if (!QFontDatabase::hasFamily(name) || QFontDatabase::isSmoothlyScalable(name))
        return name;
    for (const QString& successor : successors) {
        if (QFontDatabase::hasFamily(successor) && QFontDatabase::isSmoothlyScalable(successor))
            return successor;
    }
    return name;
}

}  // namespace

static QFont Make(const QString& family, int pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont SansSerif(int pixels, bool bold) {
    static const QString face =
        Face(QStringLiteral("MS Sans Serif"),
             {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    return Make(face, pixels, bold);
}
QFont Arial(int pixels, bool bold) { return Make(QStringLiteral("Arial"), pixels, bold); }

}  // namespace desktop
