// Check marks in a menu as the classic desktop draws them: a checked item
// shows a tick, an unchecked one shows nothing at all (the style's own look
// draws an empty box for it, which reads as a control to fill in).
#pragma once

class QMenu;

namespace controls {

void UseCheckMarks(QMenu* menu);

}  // namespace controls
