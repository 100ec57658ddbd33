#pragma once

namespace fw {

// The toggle state of the lock keys as the keyboard's indicators show it. Read from the X
// keyboard extension; off X11 every lock reads as off. The desktop sends no notice when a
// lock changes, so callers poll.
class LockKeyState {
  public:
    enum class Lock { caps, num, scroll };

    static bool IsOn(Lock lock);
};

}  // namespace fw
