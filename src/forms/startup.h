// The start-up sequence shared by the program and the window tests: set up
// the application object and create the four windows in their fixed order.
#pragma once

namespace startup {

// Title, help file, fonts; then the windows, each once, the main one
// visible (unless `showMain` is false, for tests that drive it unseen).
void ConfigureApplication();
void CreateForms(bool showMain = true);
// The end of the program: the windows go, last created first.
void DestroyForms();

}  // namespace startup
