// The start-up sequence shared by the program and the window tests: set up
// the application object and create the four windows in their fixed order.
#pragma once

#include <functional>

namespace framework {
class TApplication;
}

namespace startup {

// The whole program: choose the window system (or say in one line why
// there is none), set up the application, create the windows, run, end.
// `prepared`, when given, sees the application object before any window
// exists (the start-up benchmark watches for the first paint there).
int Run(int argc, char** argv, const std::function<void(framework::TApplication&)>& prepared = {});

// Title, help file, fonts; then the windows, each once, the main one
// visible (unless `showMain` is false, for tests that drive it unseen).
void ConfigureApplication();
void CreateForms(bool showMain = true);
// The end of the program: the windows go, last created first.
void DestroyForms();

}  // namespace startup
