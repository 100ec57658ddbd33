/*
 * Hands out the input names in order, the arguments first and then each list, through one cursor
 * that successive Take calls move forward. A list's failure is kept in m_failure and ends the
 * sequence for good.
 */
#include "ExportInputs.h"

ExportInputs::ExportInputs(std::span<const std::string> names, std::span<const std::string> lists,
                           char ending)
    : m_names(names) {
    for (const std::string& path : lists) {
        // On failure the lists already opened are dropped, but the argument names would still be
        // handed out, so callers check Failure() before the first Take.
        m_lists.push_back(InputList::Open(path, ending, m_failure));
        if (!m_lists.back()) {
            m_lists.clear();
            return;
        }
    }
}

void ExportInputs::Take(std::vector<std::string>& chunk, std::size_t most) {
    chunk.clear();
    while (chunk.size() < most) {
        std::optional<std::string> name = Next();
        if (!name) {
            return;
        }
        chunk.push_back(std::move(*name));
    }
}

std::optional<std::size_t> ExportInputs::Total() const {
    if (!m_lists.empty()) {
        return std::nullopt;
    }
    return m_names.size();
}

std::optional<std::string> ExportInputs::Next() {
    if (m_nextName < m_names.size()) {
        return m_names[m_nextName++];
    }
    for (; m_nextList < m_lists.size() && m_failure.empty(); ++m_nextList) {
        if (std::optional<std::string> name = m_lists[m_nextList]->Next()) {
            return name;
        }
        // Empty when the list simply ended, so the loop goes on to the next one.
        m_failure = m_lists[m_nextList]->Failure();
        // Its descriptor goes now, not at the call's end.
        m_lists[m_nextList].reset();
    }
    return std::nullopt;
}
