#pragma once

#include <span>
#include <string_view>

#include "ResourceTypes.h"

namespace fw {

// The program's resources as the framework reads them: its strings by id and the main
// frame's menu, accelerator and toolbar tables. The framework holds no texts or tables of its
// own; the program implements this and hands it to the application object at start
// (WinApp::SetResources), and a program without an application object installs it with
// InstallResources.
class ResourceLookup {
  public:
    virtual ~ResourceLookup() = default;

    // The text of string `id`; empty when there is no such string.
    virtual std::string_view LoadString(unsigned id) const = 0;
    // The main frame's menu bar: its popups, in order.
    virtual std::span<const MenuPopupResource> MainMenu() const = 0;
    // The main frame's accelerators, in order.
    virtual std::span<const AcceleratorResource> MainAccelerators() const = 0;
    // The main frame's toolbar and the geometry of its image strip.
    virtual ToolbarResource MainToolbar() const = 0;
};

// From now on every part of the framework reads `resources`, which must outlive that use;
// null goes back to no resources. Install before the first use, not while one runs.
void InstallResources(const ResourceLookup* resources) noexcept;

// The resources installed last. Until any are installed (or after null), a lookup with
// nothing in it: every string is empty (so a message or prompt shows an empty text), and a
// frame gets no menu, accelerator or toolbar item, and fails to make a status pane.
const ResourceLookup& GetResources() noexcept;

}  // namespace fw
