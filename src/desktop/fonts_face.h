// Which faces draw the layouts' "MS Sans Serif": the one question about
// fonts whose answer differs by system, answered in a file per system.
#pragma once

#include <QStringList>

namespace desktop {

// The faces with Arial's metrics, best first.
QStringList MetricFallbacks();

// The families a font for "MS Sans Serif" asks for, best first. Asked once.
QStringList SansSerifFamilies();

}  // namespace desktop
