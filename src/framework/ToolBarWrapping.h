#pragma once

#include <vector>

namespace fw {

// What a toolbar item is to its wrapping.
enum class ToolBarPart { button, separator };

// The sizes of a toolbar's parts, in pixels.
struct ToolBarMetrics {
    int buttonWidth = 0;
    int buttonHeight = 0;
    // A separator's thickness, across its line.
    int separatorExtent = 0;
    // Between neighbouring parts of a row, and between rows.
    int spacing = 0;
};

struct BarRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const noexcept { return width <= 0 || height <= 0; }
    bool operator==(const BarRect&) const = default;
};

// One arrangement of a toolbar's parts in rows of buttons.
struct ToolBarShape {
    int rows = 0;
    int width = 0;
    int height = 0;
    // Per part, in the order of the parts: where it lies within width x height. A separator
    // within a row is a line across the row; one where the row breaks is a line across the
    // whole shape between the two rows; one at the bar's start or end, or a further one in
    // the same gap, has an empty place and is not shown.
    std::vector<BarRect> places;

    bool operator==(const ToolBarShape&) const = default;
};

// How a floating toolbar's buttons wrap into rows. Every row holds as many buttons as fit
// its width, at least one, in the parts' order; rows are as high as a button.
class ToolBarWrapping {
  public:
    ToolBarWrapping(std::vector<ToolBarPart> parts, ToolBarMetrics metrics);

    // The shape whose rows are at most `width` wide (wider only where one button is).
    ToolBarShape ForWidth(int width) const;
    // Every distinct shape, narrower each: one row first, one column last. Empty when the
    // bar has no button.
    std::vector<ToolBarShape> Shapes() const;
    // The shape with the most rows that is at most `height` high, the narrowest of those;
    // the one-row shape when none is that low.
    ToolBarShape ForHeight(int height) const;

  private:
    std::vector<ToolBarPart> m_parts;
    ToolBarMetrics m_metrics;
};

}  // namespace fw
