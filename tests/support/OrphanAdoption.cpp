#include "OrphanAdoption.h"

#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>

namespace testsupport {

OrphanAdoption::OrphanAdoption() {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
}

OrphanAdoption::~OrphanAdoption() {
    WaitForAll();
    ::prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
}

void OrphanAdoption::WaitForAll() const {
    int status = 0;
    while (::waitpid(-1, &status, __WALL) > 0 || errno == EINTR) {
    }
}

}  // namespace testsupport
