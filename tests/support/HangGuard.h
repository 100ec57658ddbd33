#pragma once

#include <unistd.h>

namespace testsupport {

// A hang (a FIFO waiting for a peer, a device read forever) ends the test program after
// a minute instead of stalling the suite: far beyond what the guarded work takes on a
// machine busy with other work, and still before the suite's own limit of a test's time.
class HangGuard {
  public:
    HangGuard() { ::alarm(60); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace testsupport
