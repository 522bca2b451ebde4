#include "platform/fonts.h"

#include <QStringList>

namespace platform {

void RegisterFontSubstitutes() {
    // Liberation Sans has Arial's metrics, so the layouts' captions fit
    // their boxes as designed; the rest are fallbacks.
    const QStringList fallbacks = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                   QStringLiteral("FreeSans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), fallbacks);
    QFont::insertSubstitutions(QStringLiteral("Arial"), fallbacks);
}

static QFont Make(const QString& family, int pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont SansSerif(int pixels, bool bold) { return Make(QStringLiteral("MS Sans Serif"), pixels, bold); }
QFont Arial(int pixels, bool bold) { return Make(QStringLiteral("Arial"), pixels, bold); }

}  // namespace platform
