#include "ToolConsole.h"

void ToolConsole::Failure(const std::string& text) const {
    m_err << std::string(m_program) + ": " + text + "\n" << std::flush;
}

int ToolConsole::UsageError(const std::string& text, const std::string& hint) const {
    Failure(text);
    m_err << hint << '\n' << std::flush;
    return kUsageError;
}

int ToolConsole::Help(const std::string& usage) const {
    m_out << usage << std::flush;
    return kSucceeded;
}

int ToolConsole::Version() const {
    m_out << m_program << ' ' << TARNWELL_VERSION << '\n' << std::flush;
    return kSucceeded;
}
