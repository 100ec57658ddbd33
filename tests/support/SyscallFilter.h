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
        // Instead of failing, the call ends the thread that makes it, at once, as SIGKILL
        // would (a process of one thread ends with it): a kill that lands exactly there.
        bool kills = false;
    };

    explicit SyscallFilter(std::vector<Rule> rules);

    const std::vector<Rule>& Rules() const { return m_rules; }

    // This filter with further rules.
    SyscallFilter With(std::initializer_list<Rule> rules) const;

    // Whether this architecture can take filters at all; a test without them skips.
    static bool IsAvailable() noexcept;

    // Installs the filter in the calling process, without allocating (it may run between
    // fork and exec). False when the kernel refuses it.
    bool Install() const noexcept;

    // Rules for every call that renames (rename, renameat, renameat2): each fails with
    // `error`, or with `kills` ends the thread that makes it.
    static std::vector<Rule> Renames(int error, bool kills = false);

    // Two filters that end the helper that puts an unnamed file over an existing target:
    // at its link (before it did anything), and at its rename (after the link gave the file
    // a temporary name). Only that helper links and renames where every target exists.
    static std::vector<SyscallFilter> KillingTheRenameHelper();

    // The filter that refuses unnamed temporary files (open and openat with O_TMPFILE), as
    // file systems without them do.
    static SyscallFilter RefusingUnnamedFiles();

  private:
    std::vector<Rule> m_rules;
    std::vector<sock_filter> m_program;
};

}  // namespace testsupport
