#pragma once

namespace testsupport {

// Makes the test process the parent of every process that its children leave behind when
// they end (a helper that a killed program had started, a program that a launcher started),
// for the lifetime of the object, so that a test can wait for those too before it looks at
// what they did. Its end ends every child still running, adopted or not, also when an
// assertion or an exception left the test early: nothing the test started outlives it.
class OrphanAdoption {
  public:
    OrphanAdoption();
    ~OrphanAdoption();
    OrphanAdoption(const OrphanAdoption&) = delete;
    OrphanAdoption& operator=(const OrphanAdoption&) = delete;

    // Waits for every child of the test process that has not been waited for, adopted or
    // not, to end.
    void WaitForAll() const;
    // Kills (SIGKILL) every child of the test process and waits for it, then for those it
    // leaves behind in turn, until there is none.
    void EndAll() const;
};

}  // namespace testsupport
