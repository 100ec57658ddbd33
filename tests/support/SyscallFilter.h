#pragma once

#include <linux/filter.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testsupport {

// Makes chosen system calls fail with a chosen error in the process that installs it and
// in every program that process then runs: the way to see how code meets failures the
// file system rarely gives (a refused kind of open, a failing fsync or close). A filter
// lasts as long as the process, so it is meant for a child.
class SyscallFilter {
  public:
    struct Rule {
        long syscall;  // SYS_... of the native architecture
        int error;     // the errno value the call fails with
        // With `flagsArgument` >= 0, only calls with one of the bits of `flags` set in that
        // argument (its low 32 bits) fail; the others run.
        int flagsArgument = -1;
        std::uint32_t flags = 0;
    };

    explicit SyscallFilter(std::vector<Rule> rules);

    // This filter with further rules.
    SyscallFilter With(std::initializer_list<Rule> rules) const;

    // Whether this architecture can take filters at all; a test without them skips.
    static bool IsAvailable() noexcept;

    // Installs the filter in the calling process, without allocating (it may run between
    // fork and exec). False when the kernel refuses it.
    bool Install() const noexcept;

    // The filter that refuses unnamed temporary files (open and openat with O_TMPFILE), as
    // file systems without them do.
    static SyscallFilter RefusingUnnamedFiles();

  private:
    std::vector<Rule> m_rules;
    std::vector<sock_filter> m_program;
};

}  // namespace testsupport
