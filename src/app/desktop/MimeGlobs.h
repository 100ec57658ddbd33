#pragma once

#include "Plan.h"

namespace desktop {

// Whether a type other than the map type claims "*.twl" in the globs2 file of the user's
// data folder or of one of the system's. Globs match names without regard to case unless
// flagged "cs"; a file that cannot be read claims nothing.
bool ExtensionClaimedElsewhere(const Settings& settings);

}  // namespace desktop
