#pragma once

#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/CmdTarget.h"

namespace testsupport {

// One menu item as an update put it in place.
struct ShownMenuItem {
    fw::CommandId id;
    std::string text;
    std::string tooltip;
    bool enabled;

    bool operator==(const ShownMenuItem&) const = default;
};

inline void PrintTo(const ShownMenuItem& item, std::ostream* out) {
    *out << "{" << item.id << ", \"" << item.text << "\", \"" << item.tooltip << "\", "
         << (item.enabled ? "enabled" : "disabled") << "}";
}

// A menu item that keeps what an update did to it and its menu: the item shows the first
// of the items that replace a range, as a real menu does.
class RecordingCmdUI : public fw::CmdUI {
  public:
    struct Replacement {
        fw::CommandId first;
        fw::CommandId last;
        std::vector<ShownMenuItem> items;

        bool operator==(const Replacement&) const = default;
    };

    RecordingCmdUI(fw::CommandId id, std::string text) : CmdUI(id), m_text(std::move(text)) {}

    std::string GetText() const override { return m_text; }
    void ReplaceMenuItems(fw::CommandId first, fw::CommandId last,
                          std::span<const fw::MenuItemText> items) override {
        Replacement replacement{first, last, {}};
        for (const fw::MenuItemText& item : items) {
            replacement.items.push_back({item.id, item.text, item.tooltip, item.enabled});
        }
        if (!items.empty()) {
            m_text = items.front().text;
        }
        m_replacements.push_back(std::move(replacement));
    }

    std::string m_text;
    std::vector<Replacement> m_replacements;
};

inline void PrintTo(const RecordingCmdUI::Replacement& r, std::ostream* out) {
    *out << "replace " << r.first << "..." << r.last << " by";
    for (const ShownMenuItem& item : r.items) {
        *out << " ";
        PrintTo(item, out);
    }
}

}  // namespace testsupport
