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

// The same with what runs between the set-up and the end given as
// `body` (which makes the windows and runs the loop, or not).
int RunWith(int argc, char** argv, const std::function<int(framework::TApplication&)>& body);

// Title, help file, fonts; then the windows, each once, the main one
// visible (unless `showMain` is false, for tests that drive it unseen).
void ConfigureApplication();
// `chooseDay`: today's occasion chosen in the tree once it is read (the
// reminder's "Escrever" opens the program so).
void CreateForms(bool showMain = true, bool chooseDay = false);
// The end of the program: the windows go, last created first.
void DestroyForms();

}  // namespace startup
