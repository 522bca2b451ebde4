// What a screen reader of the system at hand is handed, for the window
// tests: one file for each system (reader_atspi.cpp, reader_uia.cpp),
// chosen by CMake as the program's own announcer is.
#pragma once

#include <QAccessible>
#include <QString>

#include <optional>

namespace velumar_test {

// Switch the platform's accessibility on as a reader does, and say
// whether it is on. Call once, before the windows are made.
bool StartReader();

// The line a reader speaks for `event` wherever the focus is (what the
// program's announcer sends on this system), or none.
std::optional<QString> SpokenLine(QAccessibleEvent* event);

}  // namespace velumar_test
