#pragma once

#include "framework/ResourceTypes.h"

namespace res {

// The program's tables are written in the framework's table types.
using fw::AcceleratorResource;
using fw::menuGrayed;
using fw::MenuItemFlags;
using fw::MenuItemResource;
using fw::MenuPopupResource;
using fw::menuSeparator;
using fw::StringResource;
using fw::ToolbarItemResource;
using fw::ToolbarResource;

}  // namespace res
