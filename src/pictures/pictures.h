// Every picture of the program, drawn by code at the size asked for, so
// that they stay sharp at any screen scale. Each function draws at the
// given logical size times `dpr` device pixels and tags the pixmap with
// that ratio; dpr 0 means "the primary screen's ratio".
#pragma once

#include <QIcon>
#include <QPixmap>

namespace pictures {

// The ratio a picture is drawn at: dpr itself, or for 0 the application's.
qreal Ratio(qreal dpr);

// 350 x 110, name, version, subtitle. Banner() takes the copy drawn at
// build time when there is one for the ratio (the start-up path), else it
// draws; DrawBanner() always draws.
QPixmap Banner(qreal dpr = 0);
QPixmap DrawBanner(qreal dpr = 0);
QPixmap FolderOpen(qreal dpr = 0);                    // 14 x 14
QPixmap FolderClosed(qreal dpr = 0);                  // 14 x 14
QPixmap Leaf(qreal dpr = 0);                          // 14 x 14, sheet with folded corner
QPixmap MenuGlyph(bool enabled = true, qreal dpr = 0);  // 16 x 16, grey disc, yellow centre
QPixmap FileGlyph(bool enabled = true, qreal dpr = 0);  // 20 x 20, white sheet
QPixmap ArrowLeft(qreal dpr = 0);                     // 16 x 16, yellow
QPixmap ArrowRight(qreal dpr = 0);                    // 16 x 16, yellow
QPixmap OkGlyph(bool enabled = true, qreal dpr = 0);  // 18 x 18, green check mark
// The pictures of the message boxes, 32 x 32.
QPixmap QuestionPicture(qreal dpr = 0);  // blue disc, white question mark
QPixmap ErrorPicture(qreal dpr = 0);     // red disc, white cross

// The three button glyphs as icons that carry both looks: Qt picks the
// disabled one itself when the button is disabled, drawn at the ratio of
// the screen the button is on.
QIcon MenuIcon();  // MenuGlyph, 16 x 16
QIcon FileIcon();  // FileGlyph, 20 x 20
QIcon OkIcon();    // OkGlyph, 18 x 18

// Window icons. They draw themselves at whatever size is asked for, only
// when asked; 16, 24, 32, 48, 64, 128 and 256 are listed as available.
QIcon AppIcon();     // written sheet of paper behind an envelope
QIcon SearchIcon();  // grey floppy disk
QIcon ArqIcon();     // message file window: spiral notebook and pencil
QIcon AboutIcon();   // about box: the envelope with an "i"

}  // namespace pictures
