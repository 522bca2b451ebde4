// Placeholder until the pictures land.
#include "forms/pictures.h"

namespace pictures {
// A new QPixmap starts with undefined pixels; the fill makes it transparent, and without it
// leftover memory could show.
static QPixmap Blank(int w, int h) { QPixmap p(w, h); p.fill(Qt::transparent); return p; }
// The scale argument is ignored: 1.0 and 2.0 both give 350 by 110 pixels.
QPixmap Banner(qreal) { return Blank(350, 110); }
QPixmap FolderOpen(qreal) { return Blank(14, 14); }
QPixmap FolderClosed(qreal) { return Blank(14, 14); }
QPixmap Leaf(qreal) { return Blank(14, 14); }
QPixmap MenuGlyph(bool, qreal) { return Blank(16, 16); }
QPixmap FileGlyph(bool, qreal) { return Blank(20, 20); }
QPixmap ArrowLeft(qreal) { return Blank(16, 16); }
QPixmap ArrowRight(qreal) { return Blank(16, 16); }
QPixmap OkGlyph(bool, qreal) { return Blank(18, 18); }
// A default QIcon is null, so it paints nothing.
QIcon AppIcon() { return {}; }
QIcon SearchIcon() { return {}; }
QIcon ArqIcon() { return {}; }
QIcon AboutIcon() { return {}; }
}  // namespace pictures
