/*
 * Keeps one process-wide pointer to the installed resources and sends reads through it. While the
 * pointer is null an empty lookup stands in, so callers of GetResources get a usable reference
 * without a check.
 */
#include "ResourceLookup.h"

namespace fw {

namespace {

class NoResources final : public ResourceLookup {
  public:
    std::string_view LoadString(unsigned /*id*/) const override { return {}; }
    std::span<const MenuPopupResource> MainMenu() const override { return {}; }
    std::span<const AcceleratorResource> MainAccelerators() const override { return {}; }
    ToolbarResource MainToolbar() const override { return {}; }
};

const NoResources kNoResources;

const ResourceLookup* g_resources = nullptr;

}  // namespace

void InstallResources(const ResourceLookup* resources) noexcept {
    g_resources = resources;
}

const ResourceLookup& GetResources() noexcept {
    return g_resources != nullptr ? *g_resources : kNoResources;
}

}  // namespace fw
