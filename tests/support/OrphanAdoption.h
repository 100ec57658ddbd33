#pragma once

namespace testsupport {

// Makes the test process the parent of every process that its children leave behind when
// they end (a helper that a killed program had started, say), for the lifetime of the
// object, so that a test can wait for those too before it looks at what they did.
class OrphanAdoption {
  public:
    OrphanAdoption();
    ~OrphanAdoption();
    OrphanAdoption(const OrphanAdoption&) = delete;
    OrphanAdoption& operator=(const OrphanAdoption&) = delete;

    // Waits for every child of the test process that has not been waited for, adopted or
    // not, to end.
    void WaitForAll() const;
};

}  // namespace testsupport
