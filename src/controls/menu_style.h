// Check marks in a menu as the classic desktop draws them: a checked item
// shows a tick, an unchecked one shows nothing at all (the style's own look
// draws an empty box for it, which reads as a control to fill in).
#pragma once

class QMenu;

namespace controls {

void UseCheckMarks(QMenu* menu);

// A menu just opened by a key: its first item that can be chosen becomes
// the active one, as a menu of a menu bar opened by a key does, so that a
// screen reader reads it at once.
void ActivateFirstItem(QMenu* menu);

}  // namespace controls
