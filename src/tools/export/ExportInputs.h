#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "InputList.h"

// The inputs of one call in their order: the names given as arguments, then those of each
// list (--files-from) in turn, read from the lists only as they are wanted.
class ExportInputs {
  public:
    // `names`, then the lists at `lists`, their names ended by `ending`. Every list is opened
    // here, so that one that cannot be read stops the call before anything is written: then
    // Failure() says why.
    ExportInputs(std::span<const std::string> names, std::span<const std::string> lists,
                 char ending);

    // Replaces `chunk` with the next inputs, `most` of them at most; fewer only at the end or
    // once a list fails.
    void Take(std::vector<std::string>& chunk, std::size_t most);
    // The number of inputs when it is known before they are read: with no list.
    std::optional<std::size_t> Total() const;
    // Why a list could not be opened or read; empty while all could.
    const std::string& Failure() const { return m_failure; }

  private:
    // The next name, or nothing at the end or on a failure.
    std::optional<std::string> Next();

    std::span<const std::string> m_names;
    std::size_t m_nextName = 0;
    std::vector<std::unique_ptr<InputList>> m_lists;
    std::size_t m_nextList = 0;
    std::string m_failure;
};
