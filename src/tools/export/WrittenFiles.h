#pragma once

#include <sys/types.h>

#include <cstddef>
#include <utility>
#include <vector>

// The files that one call has written, by identity (device and inode), for the check that no
// output is written twice. A call writes its outputs in quick succession, and file systems
// hand out the inode numbers of new files mostly in order, so the set keeps runs of
// consecutive numbers: a million outputs take a handful of runs, not a million entries, and
// memory stays bounded by the group size rather than by the number of inputs.
class WrittenFiles {
  public:
    using Id = std::pair<dev_t, ino_t>;

    // Adds the files of one group, in any order.
    void Add(std::vector<Id> ids);
    bool Contains(const Id& id) const;
    // The runs of consecutive inode numbers held: what the set costs.
    std::size_t RunCount() const { return m_runs.size(); }

  private:
    struct Run {
        dev_t device;
        ino_t first;
        ino_t last;
    };

    // Sorted by device and first inode; runs never touch or overlap.
    std::vector<Run> m_runs;
};
