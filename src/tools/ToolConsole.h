#pragma once

#include <ostream>
#include <string>
#include <string_view>

// How a tool speaks: its failures on standard error, one line each, and its answers to a
// usage error, --help and --version. Each answer returns the tool's exit status for it.
class ToolConsole {
  public:
    static constexpr int kSucceeded = 0;
    static constexpr int kFailed = 1;
    static constexpr int kUsageError = 2;

    ToolConsole(std::string_view program, std::ostream& out, std::ostream& err)
        : m_program(program), m_out(out), m_err(err) {}

    // "<program>: <text>" in one write, so that the lines of parallel runs in one log do not
    // interleave.
    void Failure(const std::string& text) const;
    // The error's line, then the line that points to "<program> --help".
    int UsageError(const std::string& text) const;
    int Help(std::string_view usage) const;
    // "<program> <version>".
    int Version() const;

  private:
    std::string_view m_program;
    std::ostream& m_out;
    std::ostream& m_err;
};
