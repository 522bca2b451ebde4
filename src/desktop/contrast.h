// Colours that stay readable on any desktop: a layout's own colour where it
// reads on what lies behind it, the palette's where it does not (a dark
// desktop behind text laid out in black or navy).
#pragma once

#include <QColor>

#include <initializer_list>

namespace desktop {

// The contrast ratio of two colours, from 1 (the same) to 21 (black on
// white), by their relative luminance as accessibility guidelines define it.
double Contrast(const QColor& a, const QColor& b);

// The least contrast text must have against its background.
inline constexpr double kReadable = 4.5;

// The first of `choices` that reads on `background`; when none does,
// black or white, whichever reads better.
QColor Legible(std::initializer_list<QColor> choices, const QColor& background);

// `a` moved towards `b` by `share` (0: a, 1: b).
QColor Mix(const QColor& a, const QColor& b, double share);

}  // namespace desktop
