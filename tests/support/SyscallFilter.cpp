#include "SyscallFilter.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <utility>

#include "framework/file/MetadataCopy.h"

namespace testsupport {

namespace {

// A fault meant for a save must not meet the loading of the copy functions that a first
// save loads (a failing close fails the loading of a library): a program that sets faults up
// loads them as it starts.
[[maybe_unused]] const bool kCopyFunctionsLoaded = fw::LoadMetadataCopy();

#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#elif defined(__i386__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_I386;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_RISCV64;
#else
constexpr std::uint32_t kArchitecture = 0;
#endif

constexpr std::uint32_t kNumberOffset = offsetof(seccomp_data, nr);
constexpr std::uint32_t kArchitectureOffset = offsetof(seccomp_data, arch);

// The low 32 bits of an argument, wherever the byte order puts them.
constexpr std::uint32_t ArgumentOffset(int argument) {
    const auto offset = static_cast<std::uint32_t>(offsetof(seccomp_data, args)) +
                        static_cast<std::uint32_t>(argument) * 8;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return offset + 4;
#else
    return offset;
#endif
}

sock_filter Load(std::uint32_t offset) {
    return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset);
}

sock_filter Return(std::uint32_t action) {
    return BPF_STMT(BPF_RET | BPF_K, action);
}

sock_filter Jump(std::uint16_t condition, std::uint32_t value, std::uint8_t ifTrue,
                 std::uint8_t ifFalse) {
    return BPF_JUMP(BPF_JMP | condition | BPF_K, value, ifTrue, ifFalse);
}

}  // namespace

SyscallFilter::SyscallFilter(std::vector<Rule> rules) : m_rules(std::move(rules)) {
    // Calls of another architecture's numbering pass untouched.
    m_program = {Load(kArchitectureOffset), Jump(BPF_JEQ, kArchitecture, 1, 0),
                 Return(SECCOMP_RET_ALLOW)};
    for (const Rule& rule : m_rules) {
        const std::uint32_t fail =
            rule.kills
                ? SECCOMP_RET_KILL_THREAD
                : SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(rule.error) & SECCOMP_RET_DATA);
        m_program.push_back(Load(kNumberOffset));
        if (rule.flagsArgument < 0) {
            m_program.push_back(Jump(BPF_JEQ, static_cast<std::uint32_t>(rule.syscall), 0, 1));
        } else {
            m_program.push_back(Jump(BPF_JEQ, static_cast<std::uint32_t>(rule.syscall), 0, 3));
            m_program.push_back(Load(ArgumentOffset(rule.flagsArgument)));
            m_program.push_back(Jump(BPF_JSET, rule.flags, 0, 1));
        }
        m_program.push_back(Return(fail));
    }
    m_program.push_back(Return(SECCOMP_RET_ALLOW));
}

SyscallFilter SyscallFilter::With(std::initializer_list<Rule> rules) const {
    std::vector<Rule> all = m_rules;
    all.insert(all.end(), rules);
    return SyscallFilter(std::move(all));
}

bool SyscallFilter::IsAvailable() noexcept {
    return kArchitecture != 0;
}

bool SyscallFilter::Install() const noexcept {
    if (!IsAvailable()) {
        return false;
    }
    sock_fprog program{static_cast<unsigned short>(m_program.size()),
                       const_cast<sock_filter*>(m_program.data())};
    // Without new privileges an unprivileged process may filter itself, and its programs.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

std::vector<SyscallFilter::Rule> SyscallFilter::Renames(int error, bool kills) {
    return {
#ifdef SYS_rename
        Rule{SYS_rename, error, -1, 0, kills},
#endif
        Rule{SYS_renameat, error, -1, 0, kills},
        Rule{SYS_renameat2, error, -1, 0, kills},
    };
}

std::vector<SyscallFilter> SyscallFilter::KillingTheRenameHelper() {
    return {SyscallFilter({Rule{SYS_linkat, 0, -1, 0, true}}), SyscallFilter(Renames(0, true))};
}

SyscallFilter SyscallFilter::RefusingUnnamedFiles() {
    // O_TMPFILE carries O_DIRECTORY, which plain opens of folders use too: only its own bit
    // tells it apart.
    constexpr auto kUnnamed = static_cast<std::uint32_t>(O_TMPFILE & ~O_DIRECTORY);
    return SyscallFilter(std::vector<Rule>{
#ifdef SYS_open
        Rule{SYS_open, EOPNOTSUPP, 1, kUnnamed},
#endif
        Rule{SYS_openat, EOPNOTSUPP, 2, kUnnamed},
    });
}

}  // namespace testsupport
