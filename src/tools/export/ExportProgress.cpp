#include "ExportProgress.h"

#include <string>
#include <utility>

#include "tools/ToolText.h"

namespace {

// Back to the line's start, then erase to its end: a shorter text leaves nothing behind.
constexpr std::string_view kClearLine = "\r\x1b[K";

// %1: "<current>/<total>", or the count alone.
constexpr std::string_view kProgress = "書き出し中 %1";

// The line's text: the file now being exported, of `total` when it is known.
std::string ProgressText(std::size_t current, std::optional<std::size_t> total) {
    return FormatToolText(kProgress, total ? std::to_string(current) + "/" + std::to_string(*total)
                                           : std::to_string(current));
}

}  // namespace

ExportProgress::ExportProgress(std::optional<std::size_t> total, Clock clock, Sink sink)
    : m_total(total), m_clock(std::move(clock)), m_sink(std::move(sink)) {}

void ExportProgress::Update(std::size_t current) {
    const auto now = m_clock();
    if (m_lastDraw && now - *m_lastDraw < kInterval) {
        return;
    }
    m_lastDraw = now;
    m_sink(std::string(kClearLine) + ProgressText(current, m_total));
    m_shown = true;
}

void ExportProgress::Clear() {
    if (m_shown) {
        m_sink(kClearLine);
        m_shown = false;
    }
}
