#pragma once

#include <exception>

namespace fw {

// Common base of the framework's failures. Every failure of reading or writing a document
// travels as one of its subclasses until the operation that started the work reports it.
class Exception : public std::exception {
  public:
    const char* what() const noexcept override { return "framework exception"; }
};

// The user has already been told, or has cancelled: nothing more is shown.
class UserException : public Exception {
  public:
    const char* what() const noexcept override { return "cancelled by the user"; }
};

}  // namespace fw
