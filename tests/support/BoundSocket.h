#pragma once

#include <string>

namespace testsupport {

// A listening Unix socket bound to a path, for the life of the object; the name stays in
// its folder afterwards. Raises std::runtime_error when it cannot be made.
class BoundSocket {
  public:
    explicit BoundSocket(const std::string& path);
    ~BoundSocket();
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

  private:
    int m_fd;
};

}  // namespace testsupport
