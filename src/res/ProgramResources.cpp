/*
 * Passes the framework's requests for strings, menus, keys and toolbar on to this program's own
 * tables through one shared, stateless object.
 */
#include "ProgramResources.h"

#include "MainFrameResources.h"
#include "StringTable.h"

namespace res {

namespace {

class Tables final : public fw::ResourceLookup {
  public:
    // The res:: prefix is needed: without it the member would call itself without end.
    std::string_view LoadString(unsigned id) const override { return res::LoadString(id); }
    std::span<const MenuPopupResource> MainMenu() const override { return res::MainMenu(); }
    std::span<const AcceleratorResource> MainAccelerators() const override {
        return res::MainAccelerators();
    }
    ToolbarResource MainToolbar() const override {
        return {res::MainToolbar(), TOOLBAR_IMAGE_WIDTH, TOOLBAR_IMAGE_HEIGHT, TOOLBAR_IMAGE_COUNT};
    }
};

const Tables kTables;

}  // namespace

const fw::ResourceLookup& ProgramResources() {
    return kTables;
}

}  // namespace res
