#pragma once

#include <unistd.h>

namespace testsupport {

// A hang (a FIFO waiting for a peer, a device read forever) ends the test program after
// 20 seconds instead of stalling the suite.
class HangGuard {
  public:
    HangGuard() { ::alarm(20); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace testsupport
