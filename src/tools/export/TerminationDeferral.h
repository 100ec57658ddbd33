#pragma once

#include <csignal>

// Holds back the signals that end the program when it is asked to stop (hang-up,
// interrupt, quit, termination) for its lifetime, so that work which would leave files
// behind when cut short runs to its end. One that arrives meanwhile stays pending and takes
// its usual effect as the object ends, when the mask the program had before returns.
class TerminationDeferral {
  public:
    TerminationDeferral() noexcept;
    ~TerminationDeferral();
    TerminationDeferral(const TerminationDeferral&) = delete;
    TerminationDeferral& operator=(const TerminationDeferral&) = delete;

    // Whether one of those signals is waiting for the end of this object.
    bool IsPending() const noexcept;

  private:
    sigset_t m_deferred{};
    sigset_t m_previous{};
};
