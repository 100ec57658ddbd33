#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace fw {

// How a message shows the name of the file concerned; an empty function shows it as it is.
using FileNameShown = std::function<std::string(const std::string& name)>;

// The one text that reports `error`, a failure of reading or writing the file at `path`:
// nothing for a user exception (the user has been told or has cancelled); the format message
// for an archive that met something other than a map (end of file, bad index, class or
// schema); for a file failure the file-error text of its cause, with "%1" replaced by the
// file that the failure names, or by `path` when it names none, shown through `shown`; the
// message `defaultId` for every other failure and for a null `error`.
std::optional<std::string> SaveLoadMessage(const std::string& path, const std::exception_ptr& error,
                                           unsigned defaultId, const FileNameShown& shown = {});

}  // namespace fw
