// The fonts the layouts ask for, mapped to what the desktop has: a Linux
// desktop has neither, Windows has them (one of them as a bitmap face).
#pragma once

#include <QFont>

namespace desktop {

// Register the substitutes for the layouts' font names. Call once after
// the application object exists.
void RegisterFontSubstitutes();

// "MS Sans Serif" at a character height of `pixels` (a layout's -13).
QFont SansSerif(int pixels, bool bold = false);
// "Arial" at a character height of `pixels`.
QFont Arial(int pixels, bool bold = false);

}  // namespace desktop
