#include "desktop/fonts_face.h"

#include <QFontDatabase>

namespace desktop {

// Windows has "MS Sans Serif", but as a bitmap face: a few fixed sizes and
// no bold of its own, so its scalable successor draws instead. Where the
// name is missing (an unusual set-up), Qt's substitutes answer.
QStringList SansSerifFamilies() {
    const QString name = QStringLiteral("MS Sans Serif");
    if (!QFontDatabase::hasFamily(name) || QFontDatabase::isSmoothlyScalable(name))
        return {name};
    const QStringList successors = {QStringLiteral("Microsoft Sans Serif"), MetricFallbacks().first(),
                                    QStringLiteral("Arial")};
    for (const QString& successor : successors) {
        if (QFontDatabase::hasFamily(successor) && QFontDatabase::isSmoothlyScalable(successor))
            return {successor};
    }
    return {name};
}

}  // namespace desktop
