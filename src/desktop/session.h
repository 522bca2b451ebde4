// The desktop session: which of Qt's window-system plugins the program runs
// on, chosen before the application object exists, and what that window
// system lets a program do with its windows.
//
// Wayland lets no client place its windows or keep one above the others.
// So where the user has not chosen a plugin and an X display is reachable
// (a plain X11 session, or XWayland inside a Wayland one), the program runs
// on X11, where every window feature works; on native Wayland what cannot
// work is shown disabled, and the secondary windows are tied to the main one.
#pragma once

#include <string>

class QWidget;

namespace desktop::session {

// What start-up finds around it.
struct Surroundings {
    std::string chosenPlatform;   // QT_QPA_PLATFORM as the user set it; empty when not set
    bool xReachable = false;      // DISPLAY names an X display that accepts connections
    bool waylandReachable = false;  // a Wayland compositor that Qt would connect to answers
    bool waylandPlugin = false;     // Qt's Wayland platform plugin is installed (looked for
                                    // only where the choice depends on it)
};

enum class Verdict {
    Start,            // go on (with `platform` set, when not empty)
    NoDisplay,        // nothing to show windows on
    NoWaylandPlugin,  // only a Wayland display, and Qt cannot speak to it
};

struct Choice {
    Verdict verdict = Verdict::Start;
    // The plugin list to hand to Qt (QT_QPA_PLATFORM); empty leaves the
    // user's choice, or Qt's own, alone.
    std::string platform;
};

Choice Choose(const Surroundings& around);

// Reads the environment and tries the display sockets (Linux; elsewhere
// the window system is always there).
Surroundings Look();

// The one line start-up writes to stderr when it cannot go on.
const char* FailureLine(Verdict verdict);

// Start-up: look, choose, and either set the plugin list for Qt or return
// the verdict that stops the program.
Verdict Prepare();

// After the application object exists.
bool NativeWayland();
// Whether the window system lets a window stay above all others.
bool CanKeepOnTop();
// On native Wayland, make `window` a transient child of `main`, the
// program's main window, so that the compositor places it over the main
// window and keeps it in front of it. Elsewhere the window manager already
// treats our windows as one program's, and nothing changes.
void TieToMainWindow(QWidget* window, QWidget* main);

// Qt's own title bar on Wayland offers a maximise button even on a window of
// fixed size, and a compositor may end a program whose maximised window
// keeps its size (weston does). On native Wayland, let the maximised size
// through and go straight back to the window's own size. Call once a
// window, before it is first shown (KeepOwnSize), and from its changeEvent
// on each state change (WindowStateChanged).
void KeepOwnSize(QWidget* window);
void WindowStateChanged(QWidget* window);

}  // namespace desktop::session
