/*
 * Gives tests a scratch folder, whole-file reads and writes, child processes with or without
 * root's rights, and held file locks. Setup failures of the folder, a write or a lock throw, while
 * RunInChild and MakeDeepFolder report theirs in the return value. CanRunUnprivileged runs its
 * probe through RunInChild, so it meets the same change of user as the test body will.
 */
#include "TempDir.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

namespace {
constexpr uid_t kNobody = 65534;
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tarnwell-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
    // Tests that drop to an unprivileged user need to reach the folder.
    fs::permissions(m_path, fs::perms::all);
}

TempDir::~TempDir() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(m_path, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The rights are added before the increment that descends into the folder, since a folder
        // without them could not be listed or emptied. Links are left out because the change would
        // reach their target, perhaps outside this tree.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::vector<std::string> TempDir::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string MakeDeepFolder(const std::filesystem::path& base, std::size_t length) {
    constexpr std::size_t kLongestName = 200;
    std::string path = base.string();
    while (path.size() + 1 < length) {
        // With 201 bytes left after the slash, a name of 200 would leave room for a slash but no
        // name. Taking 199 instead leaves 2 bytes, a slash and a one-letter folder.
        const std::size_t rest = length - path.size() - 1;
        // Never leave a last step too short to be a name of its own.
        const std::size_t name = rest > kLongestName ? std::min(kLongestName, rest - 2) : rest;
        path.push_back('/');
        path.append(name, 'd');
        if (::mkdir(path.c_str(), 0755) != 0) {
            return "";
        }
    }
    return path.size() == length ? path : "";
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, just like an empty one.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream buffers, so a failed write may show only at the flush; a failed open is caught
    // here too.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, {text.begin(), text.end()});
}

std::string ReadText(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

int RunInChild(const std::function<int()>& body, bool unprivileged) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        // The groups go first and the user last, because after setuid the process may no longer
        // change the others. Status 125 reports a failed change, so a body should not return it.
        if (unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(125);
        }
        ::_exit(body());
    }
    int status = 0;
    // A child ended by a signal has no exit status and counts as -1, as a failed fork does.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

bool CanRunUnprivileged(const fs::path& folder, std::string& reason) {
    const int status = RunInChild(
        [&] {
            if (::geteuid() == 0) {
                return 1;
            }
            return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : 2;
        },
        true);
    switch (status) {
        case 0:
            return true;
        case 2:
            reason = "the unprivileged user cannot write in " + folder.string();
            break;
        case 125:
            reason = "cannot become the user \"nobody\" (uid 65534)";
            break;
        default:
            reason = "permission checks do not apply in a child process";
            break;
    }
    return false;
}

HeldLock::HeldLock(const std::string& path, int operation)
    : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    // LOCK_NB makes a conflicting lock throw at once instead of blocking the test. The destructor
    // does not run after a throwing constructor, so the descriptor is closed here by hand.
    if (m_fd >= 0 && ::flock(m_fd, operation | LOCK_NB) == 0) {
        return;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    throw std::runtime_error("cannot lock " + path);
}

HeldLock::~HeldLock() {
    ::close(m_fd);
}

}  // namespace testsupport
