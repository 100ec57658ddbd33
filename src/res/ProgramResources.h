#pragma once

#include "framework/ResourceLookup.h"

namespace res {

// The program's string, menu, accelerator and toolbar tables as the framework's resource
// lookup: what the editor hands its application object, and what each headless tool
// installs before it loads or saves a map.
const fw::ResourceLookup& ProgramResources();

}  // namespace res
