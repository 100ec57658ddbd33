#include "OrphanAdoption.h"

#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

#include "ProcessList.h"

namespace testsupport {

OrphanAdoption::OrphanAdoption() {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
}

OrphanAdoption::~OrphanAdoption() {
    EndAll();
    ::prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
}

void OrphanAdoption::WaitForAll() const {
    int status = 0;
    while (::waitpid(-1, &status, __WALL) > 0 || errno == EINTR) {
    }
}

void OrphanAdoption::EndAll() const {
    // A child killed here may leave children of its own, who come to this process once it
    // has been waited for: the next round finds them.
    for (auto children = ChildrenOfThisProcess(); !children.empty();
         children = ChildrenOfThisProcess()) {
        for (const pid_t pid : children) {
            ::kill(pid, SIGKILL);
        }
        for (const pid_t pid : children) {
            while (::waitpid(pid, nullptr, __WALL) < 0 && errno == EINTR) {
            }
        }
    }
}

}  // namespace testsupport
