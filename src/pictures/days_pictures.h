// The pictures of people's days: the calendar leaf of the main window's
// "Datas" button. Drawn by code at any scale, like every other picture.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace pictures {

// A calendar leaf with a red top and a ring on each side, 20 x 20 units,
// at `dpr` device pixels a unit; greyed when not `enabled`.
QPixmap CalendarGlyph(bool enabled, qreal dpr);
QIcon CalendarIcon();

}  // namespace pictures
