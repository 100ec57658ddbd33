#pragma once

#include <string>

namespace fw {

class FileException;

// The text that reports a file failure: the file-error text of its cause with "%1" replaced
// by the file the exception names, or by `path` when it names none.
std::string FileErrorMessage(const FileException& failure, const std::string& path);

}  // namespace fw
