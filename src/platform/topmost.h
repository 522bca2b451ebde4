// Switch a window into or out of the always-on-top layer without moving,
// resizing or hiding it.
#pragma once

class QWidget;

namespace platform {

void SetTopmost(QWidget* window, bool on);
bool IsTopmost(const QWidget* window);

}  // namespace platform
