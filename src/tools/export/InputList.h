#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A list of input names, read as the names are needed: one name a line, or each ended by
// NUL as `find -print0` writes them. It holds one read buffer and the name at hand, however
// long the list is. Empty names (a blank line, two NULs in a row) name nothing and are
// skipped; a last name without its end counts.
class InputList {
  public:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    // The list at `path`, "-" for standard input (which stays open); `ending` is '\n' or
    // '\0'. Nothing when it cannot be opened, `failure` then saying why; a folder cannot be
    // read as a list and is refused here, before any name is wanted.
    static std::unique_ptr<InputList> Open(const std::string& path, char ending,
                                           std::string& failure);
    // Reads the list on `fd`, which it closes at its end when `owned`; `shown` names the list
    // in a failure.
    InputList(int fd, bool owned, char ending, std::string shown);
    ~InputList();
    InputList(const InputList&) = delete;
    InputList& operator=(const InputList&) = delete;

    // The next name; nothing at the list's end or once it fails, Failure() then telling which.
    std::optional<std::string> Next();
    // Why the list could not be read to its end; empty while it could. A line list holding a
    // NUL byte fails too: no file name holds one, and it is a list meant for --null.
    const std::string& Failure() const { return m_failure; }

  private:
    // Reads more of the list after what is held; false at its end or on a failure.
    bool Refill();
    // The held bytes up to the next ending, or nothing when it has not been read yet.
    std::optional<std::string> TakeHeldName();

    int m_fd;
    bool m_owned;
    char m_ending;
    std::string m_shown;
    std::vector<char> m_buffer;
    std::size_t m_start = 0;    // the first byte of the name at hand
    std::size_t m_scanned = 0;  // the bytes of the name at hand looked through for its end
    std::size_t m_held = 0;     // the bytes read into the buffer
    bool m_ended = false;
    std::string m_failure;
};
