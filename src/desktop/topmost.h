// Switch a window into or out of the always-on-top layer without moving,
// resizing or hiding it.
#pragma once

class QAction;
class QMenu;
class QWidget;

namespace desktop {

void SetTopmost(QWidget* window, bool on);
bool IsTopmost(const QWidget* window);
// The same for `window` and every window of its own that exists (its Qt
// children that are windows): they enter or leave the layer together, so
// that switching it off leaves none of them above other programs.
void SetTopmostWithOwnWindows(QWidget* window, bool on);

// The menu item that switches the layer: where the window system keeps no
// window above the others (native Wayland), it is shown disabled, with a
// tip that says why, rather than ticking without effect.
void OfferTopmost(QAction* item, QMenu* menu);

}  // namespace desktop
