#pragma once

#include "Plan.h"

namespace desktop {

// Stores one planned file where its content differs, through a temporary file renamed into
// place; a file kept where one exists is created only where there is none (never replacing
// what appeared meanwhile), and a file that must be absent is removed. True when it was
// written or removed. Raises when the file cannot be written, or a kept one appeared.
bool Store(const PlannedFile& file);

}  // namespace desktop
