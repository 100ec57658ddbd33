/*
 * Reads file names from a descriptor one at a time, through a single buffer. Open turns a path
 * into a checked descriptor or a failure text; Next then alternates between cutting a name out of
 * the held bytes and refilling the buffer. Both steps share three offsets, kept in the order
 * m_start <= m_scanned <= m_held. A failure text, once set, stays, and Next returns nothing from
 * then on.
 */
#include "InputList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "framework/FileException.h"
#include "framework/file/FileDescriptor.h"
#include "tools/DiagnosticName.h"
#include "tools/MapLoading.h"
#include "tools/ToolText.h"

namespace {

constexpr std::string_view kStandardInput = "標準入力";
// %1: the file-error text of the list.
constexpr std::string_view kListNotRead = "入力ファイルの一覧を読み込めませんでした: %1";
// %1: the list's full path.
constexpr std::string_view kListHoldsNul =
    "%1 には NUL 文字があります。NUL で区切った一覧には --null を付けてください。";

std::string ReadFailure(int osError, const std::string& shown) {
    const fw::FileException failure = fw::FileException::FromErrno(osError, shown, true);
    return FormatToolText(kListNotRead, FileFailureText(failure, shown));
}

}  // namespace

std::unique_ptr<InputList> InputList::Open(const std::string& path, char ending,
                                           std::string& failure) {
    const bool standardInput = path == "-";
    const std::string shown = standardInput ? std::string(kStandardInput) : FullPath(path);
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A pipe or a terminal is a list as good as a file: only a folder has no bytes to read.
    struct stat st {};
    // The order matters: fstat runs only on a valid descriptor, and errno is saved here before
    // close can change it.
    const int error = fd < 0                  ? errno
                      : ::fstat(fd, &st) != 0 ? errno
                      : S_ISDIR(st.st_mode)   ? EISDIR
                                              : 0;
    if (error != 0) {
        if (fd >= 0 && !standardInput) {
            ::close(fd);
        }
        failure = ReadFailure(error, shown);
        return nullptr;
    }
    return std::make_unique<InputList>(fd, !standardInput, ending, shown);
}

InputList::InputList(int fd, bool owned, char ending, std::string shown)
    : m_fd(fd),
      m_owned(owned),
      m_ending(ending),
      m_shown(std::move(shown)),
      m_buffer(kBufferSize) {}

InputList::~InputList() {
    if (m_owned) {
        ::close(m_fd);
    }
}

std::optional<std::string> InputList::Next() {
    for (;;) {
        if (std::optional<std::string> name = TakeHeldName()) {
            if (!name->empty()) {
                return name;
            }
            continue;
        }
        if (!m_failure.empty()) {
            return std::nullopt;
        }
        if (!Refill()) {
            break;
        }
    }
    // Bytes still held at the end are a last name without its ending: "a\nb" gives "a", then "b".
    // A list that failed gives up such a piece, as it may be cut short.
    if (!m_failure.empty() || m_start == m_held) {
        return std::nullopt;
    }
    std::string last(m_buffer.data() + m_start, m_held - m_start);
    m_start = m_scanned = m_held;
    return last;
}

// The search resumes at m_scanned, so a name that arrives over several reads is not searched again
// from its start. With "ab\ncd" held, the ending is at 2: the name is bytes 0 to 1 and m_start
// becomes 3.
std::optional<std::string> InputList::TakeHeldName() {
    const char* begin = m_buffer.data();
    const char* scanFrom = begin + m_scanned;
    const char* held = begin + m_held;
    const char* end = std::find(scanFrom, held, m_ending);
    // A NUL in a line list would cut the name short where the system reads it.
    if (m_ending != '\0' && std::find(scanFrom, end, '\0') != end) {
        m_failure = FormatToolText(kListHoldsNul, m_shown);
        m_ended = true;
        return std::nullopt;
    }
    m_scanned = static_cast<std::size_t>(end - begin);
    if (end == held) {
        return std::nullopt;
    }
    std::string name(begin + m_start, end);
    m_start = m_scanned = m_scanned + 1;
    return name;
}

bool InputList::Refill() {
    if (m_ended) {
        return false;
    }
    // The name at hand moves to the buffer's start; one longer than the buffer widens it.
    if (m_start > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_held - m_start);
        m_held -= m_start;
        m_scanned -= m_start;
        m_start = 0;
    }
    // After the move, a full buffer holds one unfinished name. Without the growth, from 65536 to
    // 131072 bytes at first, the read would ask for 0 bytes and its result would pass for the
    // list's end.
    if (m_held == m_buffer.size()) {
        m_buffer.resize(2 * m_buffer.size());
    }
    const ssize_t n = fw::ReadRetrying(m_fd, m_buffer.data() + m_held, m_buffer.size() - m_held);
    if (n <= 0) {
        m_ended = true;
        if (n < 0) {
            m_failure = ReadFailure(errno, m_shown);
        }
        return false;
    }
    m_held += static_cast<std::size_t>(n);
    return true;
}
