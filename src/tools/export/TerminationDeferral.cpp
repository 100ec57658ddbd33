/*
 * Blocks a fixed set of stop signals in the calling thread for an object's lifetime, then puts
 * back the mask saved by the constructor.
 */
#include "TerminationDeferral.h"

#include <pthread.h>

#include <array>

namespace {

constexpr std::array kSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

}  // namespace

TerminationDeferral::TerminationDeferral() noexcept {
    ::sigemptyset(&m_deferred);
    for (const int signal : kSignals) {
        ::sigaddset(&m_deferred, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &m_deferred, &m_previous);
}

TerminationDeferral::~TerminationDeferral() {
    // A pending signal that the former mask lets through is delivered before this returns.
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

bool TerminationDeferral::IsPending() const noexcept {
    sigset_t pending;
    if (::sigpending(&pending) != 0) {
        return false;
    }
    for (const int signal : kSignals) {
        // A signal that was already blocked before this object does not count: it stays blocked
        // under the restored mask, so the destructor would not deliver it.
        if (::sigismember(&pending, signal) == 1 && ::sigismember(&m_previous, signal) == 0) {
            return true;
        }
    }
    return false;
}
