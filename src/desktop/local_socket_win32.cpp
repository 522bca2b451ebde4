// On Windows the window system is always there: no display socket is ever
// asked for (the session's probes are for X11 and Wayland), and none answers.
#include "desktop/local_socket.h"

namespace desktop {

bool LocalSocketAnswers(const std::string&, bool) { return false; }

}  // namespace desktop
