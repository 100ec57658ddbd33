#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

// The progress line of a long run on a terminal: "\r" and the count, redrawn at most once
// per interval however fast the files go, and cleared before anything else is written to
// the terminal and at the end.
class ExportProgress {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Sink = std::function<void(std::string_view)>;

    static constexpr std::chrono::milliseconds kInterval{100};

    // `total`: the number of files, nothing while it is not known (inputs still to be read
    // from a list), when the line shows the count alone.
    ExportProgress(std::optional<std::size_t> total, Clock clock, Sink sink);

    // The file numbered `current` (from 1) is being exported: the line shows it, if the
    // line was last drawn at least an interval ago (or never).
    void Update(std::size_t current);
    // Removes the line, if shown, leaving the cursor at the start of the empty line.
    void Clear();

  private:
    std::optional<std::size_t> m_total;
    Clock m_clock;
    Sink m_sink;
    std::optional<std::chrono::steady_clock::time_point> m_lastDraw;
    bool m_shown = false;
};
