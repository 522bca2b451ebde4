// The desktop layer's only system calls: whether a local socket answers,
// to tell a reachable display from a name left behind.
#include "desktop/local_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace desktop {

// A connection to a local socket is accepted (the file, or the same name in
// the abstract namespace, where X servers listen too). The peer sees a
// client that comes and goes at once.
bool LocalSocketAnswers(const std::string& path, bool alsoAbstract) {
    for (int attempt = 0; attempt < (alsoAbstract ? 2 : 1); ++attempt) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = attempt == 0 ? 0 : 1;   // abstract names start with a zero byte
        if (path.size() + offset >= sizeof(address.sun_path))
            return false;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
        ::close(fd);
        if (connected)
            return true;
    }
    return false;
}

}  // namespace desktop
