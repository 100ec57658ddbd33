#pragma once

#include <random>
#include <string>

namespace fw {

// How many names a temporary file tries before giving up: each is taken only if free.
inline constexpr int kTemporaryNameAttempts = 100;

// A new name for a temporary file in `folder`: ".tarnwell-" and ten random letters and
// digits drawn from `source`, then ".tmp".
std::string TemporaryName(const std::string& folder, std::random_device& source);

}  // namespace fw
