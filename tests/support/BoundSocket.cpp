/*
 * Makes a listening socket in the constructor, which closes the descriptor itself before it
 * throws, since the destructor does not run for an object whose constructor failed.
 */
#include "BoundSocket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

BoundSocket::BoundSocket(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero too, so one that fills sun_path exactly is
    // refused.
    if (m_fd < 0 || path.size() >= sizeof address.sun_path) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        throw std::runtime_error("cannot make a socket at " + path);
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_fd, 1) != 0) {
        ::close(m_fd);
        throw std::runtime_error("cannot bind a socket at " + path);
    }
}

BoundSocket::~BoundSocket() {
    ::close(m_fd);
}

}  // namespace testsupport
