#include "desktop/fonts.h"

#include "desktop/fonts_face.h"

#include <QStringList>

namespace desktop {

void RegisterFontSubstitutes() {
    // Liberation Sans has Arial's metrics, so the layouts' captions fit
    // their boxes as designed; the rest are fallbacks.
    const QStringList fallbacks = MetricFallbacks();
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), fallbacks);
    QFont::insertSubstitutions(QStringLiteral("Arial"), fallbacks);
}

QStringList MetricFallbacks() {
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("FreeSans"),
            QStringLiteral("DejaVu Sans")};
}

static QFont Make(const QStringList& families, int pixels, bool bold) {
    QFont f(families.first());
    f.setFamilies(families);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont SansSerif(int pixels, bool bold) {
    static const QStringList families = SansSerifFamilies();
    return Make(families, pixels, bold);
}
QFont Arial(int pixels, bool bold) { return Make({QStringLiteral("Arial")}, pixels, bold); }

}  // namespace desktop
