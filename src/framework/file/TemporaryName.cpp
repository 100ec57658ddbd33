#include "TemporaryName.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <string_view>

namespace fw {

namespace {

constexpr std::string_view kPrefix = ".tarnwell-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kIdDigits = 16;
constexpr std::size_t kPidDigits = 10;
constexpr std::size_t kRandomLetters = 8;

// The first 16 hexadecimal digits of the identity in `path` (dashes skipped); zeros when it
// cannot be read, which no real identity is.
std::string IdentityDigits(const char* path) {
    std::ifstream file(path);
    std::string text;
    file >> text;
    std::string digits;
    for (const char c : text) {
        if (c != '-' && digits.size() < kIdDigits) {
            digits += c;
        }
    }
    digits.resize(kIdDigits, '0');
    return digits;
}

const std::string& MachineDigits() {
    static const std::string digits = IdentityDigits("/etc/machine-id");
    return digits;
}

const std::string& BootDigits() {
    static const std::string digits = IdentityDigits("/proc/sys/kernel/random/boot_id");
    return digits;
}

std::string NamespaceDigits() {
    struct stat st {};
    return ::stat("/proc/self/ns/pid", &st) == 0 ? std::to_string(st.st_ino) : "0";
}

// Drawn from the system's source each time: a generator's state would be copied into
// every forked child, and children would then race for the same names.
std::string RandomLetters(std::random_device& source) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string letters(kRandomLetters, '0');
    for (char& c : letters) {
        c = kAlphabet[pick(source)];
    }
    return letters;
}

// The marks of a temporary name, read back.
struct Marks {
    std::string_view machine;
    std::string_view boot;
    std::string_view pidNamespace;
    pid_t pid = 0;
};

bool ReadMarks(std::string_view name, Marks& marks) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
        return false;
    }
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    std::string_view fields[5];
    for (std::string_view& field : fields) {
        const std::size_t dash = name.find('-');
        field = name.substr(0, dash);
        name = dash == std::string_view::npos ? std::string_view() : name.substr(dash + 1);
    }
    if (!name.empty() || fields[0].size() != kIdDigits || fields[1].size() != kIdDigits ||
        fields[3].size() != kPidDigits || fields[4].size() != kRandomLetters) {
        return false;
    }
    for (const char c : fields[3]) {
        if (c < '0' || c > '9') {
            return false;
        }
        marks.pid = marks.pid * 10 + (c - '0');
    }
    marks.machine = fields[0];
    marks.boot = fields[1];
    marks.pidNamespace = fields[2];
    return marks.pid > 0;
}

// When this boot began, in the real-time clock's seconds.
std::time_t BootTime() {
    timespec now{};
    timespec sinceBoot{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
    return now.tv_sec - sinceBoot.tv_sec;
}

}  // namespace

std::string TemporaryName(std::random_device& source) {
    std::string pid = std::to_string(::getpid());
    pid.insert(0, kPidDigits - pid.size(), '0');
    return std::string(kPrefix) + MachineDigits() + "-" + BootDigits() + "-" + NamespaceDigits() +
           "-" + pid + "-" + RandomLetters(source) + std::string(kSuffix);
}

void MarkWithOwnProcess(std::string& name) noexcept {
    const std::size_t end = name.size() - kSuffix.size() - kRandomLetters - 1;
    auto pid = static_cast<unsigned long>(::getpid());
    for (std::size_t n = 0; n < kPidDigits; ++n, pid /= 10) {
        name[end - 1 - n] = static_cast<char>('0' + pid % 10);
    }
}

bool IsStaleTemporaryName(const std::string& name, const struct stat& st) {
    static const std::string kUnknown(kIdDigits, '0');
    Marks marks;
    if (!ReadMarks(name, marks)) {
        return false;
    }
    if (marks.boot == BootDigits() && marks.boot != kUnknown) {
        // A process of another namespace cannot be looked up from here; one that exists may
        // be the maker or have taken its id since, and either way the name is kept.
        return marks.pidNamespace == NamespaceDigits() && ::kill(marks.pid, 0) != 0 &&
               errno == ESRCH;
    }
    // Made on this machine and unchanged since before this boot began: its process ended
    // with an earlier boot.
    return marks.machine == MachineDigits() && marks.machine != kUnknown &&
           st.st_ctim.tv_sec < BootTime();
}

void RemoveStaleTemporaryNames(int folderFd) noexcept {
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (folder == nullptr) {
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    try {
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            struct stat st {};
            if (name.starts_with(kPrefix) &&
                ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode) && IsStaleTemporaryName(name, st)) {
                ::unlinkat(folderFd, name.c_str(), 0);
            }
        }
    } catch (...) {
        // Out of memory: the litter stays for a later run.
    }
    ::closedir(folder);
}

}  // namespace fw
