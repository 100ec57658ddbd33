#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace fw {

// The number that a menu item, toolbar button or accelerator sends.
using CommandId = unsigned;

// What a command message asks of a target.
enum class CmdMsg {
    run,     // run the handler
    probe,   // only answer whether a handler exists; nothing runs
    update,  // run the update handler, which sets the state of a command item
};

// One menu item that an update puts into a menu in place of others (the recent files).
struct MenuItemText {
    CommandId id = 0;
    std::string text;     // the caption, "&" marking the mnemonic
    std::string tooltip;  // empty: none
    bool enabled = true;
};

// A command item (menu item, toolbar button, status pane) being brought up to date. The
// update handler that a target has for the item's command sets its state; the item
// remembers whether anything set the enabled state.
class CmdUI {
  public:
    explicit CmdUI(CommandId id) : m_id(id) {}
    CmdUI(const CmdUI&) = delete;
    CmdUI& operator=(const CmdUI&) = delete;
    virtual ~CmdUI() = default;

    CommandId GetId() const noexcept { return m_id; }

    // Each records that it was called, then applies the state to the item.
    void Enable(bool on = true);
    // 0 no check mark, 1 check mark.
    void SetCheck(int check = 1);
    void SetText(const std::string& text);
    // The item's caption as it stands now; empty for items without one.
    virtual std::string GetText() const { return {}; }
    // For a menu item only (other items ignore it): the items of its menu with the ids
    // `first` ... `last` (this item among them) give way to `items`, which take this item's
    // place in the same order. The item being updated stays the first of them.
    virtual void ReplaceMenuItems(CommandId /*first*/, CommandId /*last*/,
                                  std::span<const MenuItemText> /*items*/) {}

    bool WasEnableSet() const noexcept { return m_enableSet; }
    bool IsEnabled() const noexcept { return m_enabled; }
    int GetCheck() const noexcept { return m_check; }

  protected:
    // How a concrete item shows the state; the base keeps it only.
    virtual void ApplyEnable(bool /*on*/) {}
    virtual void ApplyCheck(int /*check*/) {}
    virtual void ApplyText(const std::string& /*text*/) {}

  private:
    CommandId m_id;
    bool m_enableSet = false;
    bool m_enabled = false;
    int m_check = 0;
};

// Anything that can answer commands: view, document, template, frame, application. A
// target answers from its own command map and may pass the command on to the targets
// behind it (a view to its document, a document to its template).
class CmdTarget {
  public:
    CmdTarget() = default;
    CmdTarget(const CmdTarget&) = delete;
    CmdTarget& operator=(const CmdTarget&) = delete;
    virtual ~CmdTarget() = default;

    // True when this target, or one it passes the command to, has a handler of the kind
    // asked: for `run` the handler has run, for `probe` nothing ran, for `update` the
    // update handler has run on `ui` (never null then).
    virtual bool OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui);
};

// One row of a command map: the ids first ... last (inclusive) go to `onCommand`, which
// receives the id, and their update requests to `onUpdate`. Either may be null.
template <class T>
struct CommandEntry {
    CommandId first;
    CommandId last;
    void (T::*onCommand)(CommandId);
    void (T::*onUpdate)(CmdUI&);
};

// Looks `id` up in `map` for `target`; the first row that has a member for the kind
// asked answers. Returns whether one did.
template <class T>
bool DispatchCommandMap(T& target, std::span<const CommandEntry<T>> map, CommandId id, CmdMsg kind,
                        CmdUI* ui) {
    for (const CommandEntry<T>& entry : map) {
        if (id < entry.first || id > entry.last) {
            continue;
        }
        if (kind == CmdMsg::update) {
            if (entry.onUpdate != nullptr) {
                (target.*entry.onUpdate)(*ui);
                return true;
            }
        } else if (entry.onCommand != nullptr) {
            if (kind == CmdMsg::run) {
                (target.*entry.onCommand)(id);
            }
            return true;
        }
    }
    return false;
}

// Offers the command to each target of `route` in order (null entries are skipped); the
// first that answers ends the walk. Returns whether one answered.
bool RouteCmdMsg(std::span<CmdTarget* const> route, CommandId id, CmdMsg kind, CmdUI* ui);

// Brings `ui` up to date along `route`: the update handler runs if one exists; if none set
// the enabled state and `disableIfNoHandler` holds, the item is enabled exactly when
// some target on the route has a command handler for its id.
void UpdateCmdUI(std::span<CmdTarget* const> route, CmdUI& ui, bool disableIfNoHandler);

// Runs a command from a menu item, button or key: first its update step (as
// UpdateCmdUI with automatic disabling); only an enabled command runs. Returns whether it ran.
bool ExecuteCommand(std::span<CmdTarget* const> route, CommandId id);

}  // namespace fw
