/*
 * Keeps file identities as sorted, disjoint runs of inode numbers. Add merges its sorted group
 * with the held runs in one pass; Contains relies on the resulting order for its binary search.
 */
#include "WrittenFiles.h"

#include <algorithm>
#include <tuple>

namespace {

template <class Run>
bool Before(const Run& run, const WrittenFiles::Id& id) {
    return std::tie(run.device, run.last) < std::tie(id.first, id.second);
}

}  // namespace

void WrittenFiles::Add(std::vector<Id> ids) {
    std::sort(ids.begin(), ids.end());
    std::vector<Run> merged;
    merged.reserve(m_runs.size() + 1);
    // Appends `run`, joining it to the last run when they touch or overlap.
    const auto append = [&merged](const Run& run) {
        if (!merged.empty()) {
            Run& last = merged.back();
            // Subtracting after the overlap test cannot wrap, where last + 1 could. With 5..7 and
            // 9..9 held, adding 8 grows 5..7 to 5..8 and then to 5..9.
            if (last.device == run.device &&
                (run.first <= last.last || run.first - last.last == 1)) {
                last.last = std::max(last.last, run.last);
                return;
            }
        }
        merged.push_back(run);
    };
    auto held = m_runs.begin();
    for (const Id& id : ids) {
        for (; held != m_runs.end() &&
               std::tie(held->device, held->first) <= std::tie(id.first, id.second);
             ++held) {
            append(*held);
        }
        append(Run{id.first, id.second, id.second});
    }
    std::for_each(held, m_runs.end(), append);
    m_runs = std::move(merged);
}

bool WrittenFiles::Contains(const Id& id) const {
    // Disjoint runs are sorted by `last` too, so this finds the first run ending at or after the
    // id.
    const auto run = std::lower_bound(m_runs.begin(), m_runs.end(), id, Before<Run>);
    return run != m_runs.end() && run->device == id.first && run->first <= id.second;
}
