// Whether something listens on a local socket. POSIX systems implement it
// in local_socket_posix.cpp; on Windows (local_socket_win32.cpp) nothing does.
#pragma once

#include <string>

namespace desktop {

// A connection to the socket at `path` is accepted (with `alsoAbstract`,
// also the same name in the abstract namespace, where X servers listen
// too). The peer sees a client that comes and goes at once.
bool LocalSocketAnswers(const std::string& path, bool alsoAbstract);

}  // namespace desktop
