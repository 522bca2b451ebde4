/*
 * Measures and picks colours by contrast: sRGB channels are linearised and weighted into a
 * luminance, and two luminances give the ratio that Legible() tests against kReadable.
 */
#include "desktop/contrast.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

}  // namespace

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // Taking max and min makes the argument order irrelevant; black and white give 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Legible(std::initializer_list<QColor> choices, const QColor& background) {
    // An earlier choice wins even if a later one contrasts more; invalid colours are skipped.
    for (const QColor& c : choices)
        if (c.isValid() && Contrast(c, background) >= kReadable)
            return c;
    const QColor black(Qt::black), white(Qt::white);
    return Contrast(black, background) >= Contrast(white, background) ? black : white;
}

QColor Mix(const QColor& a, const QColor& b, double share) {
    const QColor x = a.toRgb(), y = b.toRgb();
    // A share of 0.25 between 0.2 and 0.6 gives 0.3.
    const auto mix = [share](double p, double q) { return p + (q - p) * share; };
    return QColor::fromRgbF(float(mix(x.redF(), y.redF())), float(mix(x.greenF(), y.greenF())),
                            float(mix(x.blueF(), y.blueF())));
}

}  // namespace desktop
