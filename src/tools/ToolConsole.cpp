/*
 * Writes a tool's failures to its error stream and its help and version answers to its output
 * stream, flushing each; the answers return the exit status.
 */
#include "ToolConsole.h"

#include "framework/ResourceStrings.h"

namespace {

constexpr std::string_view kHelpHint = "使い方は %1 --help で表示されます。";

}  // namespace

void ToolConsole::Failure(const std::string& text) const {
    // Joined into one string first, as separate insertions could reach the stream as separate
    // writes.
    m_err << std::string(m_program) + ": " + text + "\n" << std::flush;
}

int ToolConsole::UsageError(const std::string& text) const {
    Failure(text);
    m_err << fw::FormatString1(kHelpHint, m_program) << '\n' << std::flush;
    return kUsageError;
}

int ToolConsole::Help(std::string_view usage) const {
    m_out << usage << std::flush;
    return kSucceeded;
}

int ToolConsole::Version() const {
    m_out << m_program << ' ' << TARNWELL_VERSION << '\n' << std::flush;
    return kSucceeded;
}
