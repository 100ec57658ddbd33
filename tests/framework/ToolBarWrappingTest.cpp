#include "framework/ToolBarWrapping.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

using fw::BarRect;
using fw::ToolBarPart;
using fw::ToolBarShape;
using fw::ToolBarWrapping;

constexpr ToolBarPart B = ToolBarPart::button;
constexpr ToolBarPart S = ToolBarPart::separator;

// The editor's toolbar: four file buttons, the three edit buttons, About.
const std::vector<ToolBarPart> kEditorBar{B, B, B, B, S, B, B, B, S, B};
const fw::ToolBarMetrics kMetrics{23, 22, 6, 1};

// The shape drawn row by row, top to bottom: "B" a button, "|" a separator within a row, a
// row "-" a separator across the shape; rows are split by "/". Also checks that every shown
// part lies within the shape and that no two overlap.
std::string Drawing(const std::vector<ToolBarPart>& parts, const ToolBarShape& shape) {
    std::map<int, std::map<int, char>> rows;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const BarRect& r = shape.places[i];
        if (r.IsEmpty()) {
            continue;
        }
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= shape.width &&
                    r.y + r.height <= shape.height)
            << "part " << i << " lies outside the shape";
        for (std::size_t j = 0; j < i; ++j) {
            const BarRect& o = shape.places[j];
            EXPECT_FALSE(!o.IsEmpty() && r.x < o.x + o.width && o.x < r.x + r.width &&
                         r.y < o.y + o.height && o.y < r.y + r.height)
                << "parts " << j << " and " << i << " overlap";
        }
        const bool across = parts[i] == S && r.width == shape.width && r.x == 0 && shape.rows > 1;
        rows[r.y][r.x] = parts[i] == B ? 'B' : across ? '-' : '|';
    }
    std::string out;
    for (const auto& [y, row] : rows) {
        out += out.empty() ? "" : "/";
        for (const auto& [x, c] : row) {
            out += c;
        }
    }
    return out;
}

TEST(ToolBarWrapping, WrapsTheButtonsIntoRowsAsWideAsAsked) {
    struct Case {
        int width;
        const char* drawing;
        int rows;
        int shapeWidth;
        int shapeHeight;
    };
    // A button is 23 wide; a separator takes 6 and a spacing of 1 on each side.
    const Case cases[] = {
        {INT_MAX, "BBBB|BBB|B", 1, 205, 22},
        {205, "BBBB|BBB|B", 1, 205, 22},
        // The break falls on the separator: it becomes a line between the rows.
        {204, "BBBB|BBB/-/B", 2, 174, 22 + 1 + 6 + 1 + 22},
        {173, "BBBB|BB/B|B", 2, 150, 22 + 1 + 22},
        {100, "BBBB/-/BBB/-/B", 3, 95, 3 * 22 + 2 * (1 + 6 + 1)},
        {70, "BB/BB/-/BB/B|B", 4, 54, 4 * 22 + 3 + 6 + 1},
        {23, "B/B/B/B/-/B/B/B/-/B", 8, 23, 8 * 22 + 7 + 2 * 7},
        // Too narrow for a button: one button in each row all the same.
        {5, "B/B/B/B/-/B/B/B/-/B", 8, 23, 8 * 22 + 7 + 2 * 7},
    };
    const ToolBarWrapping wrapping(kEditorBar, kMetrics);
    for (const Case& c : cases) {
        const ToolBarShape shape = wrapping.ForWidth(c.width);
        EXPECT_EQ(Drawing(kEditorBar, shape), c.drawing) << c.width;
        EXPECT_EQ(shape.rows, c.rows) << c.width;
        EXPECT_EQ(shape.width, c.shapeWidth) << c.width;
        EXPECT_EQ(shape.height, c.shapeHeight) << c.width;
    }
}

TEST(ToolBarWrapping, PlacesEachPartExactly) {
    const ToolBarShape shape = ToolBarWrapping(kEditorBar, kMetrics).ForWidth(100);
    const std::vector<BarRect> places{
        {0, 0, 23, 22},  {24, 0, 23, 22},  {48, 0, 23, 22},  {72, 0, 23, 22}, {0, 23, 95, 6},
        {0, 30, 23, 22}, {24, 30, 23, 22}, {48, 30, 23, 22}, {0, 53, 95, 6},  {0, 60, 23, 22},
    };
    EXPECT_EQ(shape.places, places);
    const std::vector<BarRect> oneRow{
        {0, 0, 23, 22},   {24, 0, 23, 22},  {48, 0, 23, 22},  {72, 0, 23, 22}, {96, 0, 6, 22},
        {103, 0, 23, 22}, {127, 0, 23, 22}, {151, 0, 23, 22}, {175, 0, 6, 22}, {182, 0, 23, 22},
    };
    EXPECT_EQ(ToolBarWrapping(kEditorBar, kMetrics).ForWidth(INT_MAX).places, oneRow);
}

// Separators at either end, or several in one gap, show once between buttons or not at all.
TEST(ToolBarWrapping, ShowsOneSeparatorPerGapAndNoneAtTheEnds) {
    struct Case {
        std::vector<ToolBarPart> parts;
        int width;
        const char* drawing;
    };
    const Case cases[] = {
        {{S, B, S, S, B, S}, INT_MAX, "B|B"},
        {{S, B, S, S, B, S}, 23, "B/-/B"},
        {{S, S, B}, INT_MAX, "B"},
        {{B, B, S}, 23, "B/B"},
    };
    for (const Case& c : cases) {
        const ToolBarShape shape = ToolBarWrapping(c.parts, kMetrics).ForWidth(c.width);
        EXPECT_EQ(Drawing(c.parts, shape), c.drawing) << c.drawing;
    }
}

TEST(ToolBarWrapping, ABarWithoutButtonsHasNoShape) {
    for (const std::vector<ToolBarPart>& parts : {std::vector<ToolBarPart>{}, {S, S}}) {
        const ToolBarWrapping wrapping(parts, kMetrics);
        EXPECT_TRUE(wrapping.Shapes().empty());
        const ToolBarShape shape = wrapping.ForHeight(100);
        EXPECT_EQ(shape.rows, 0);
        EXPECT_EQ(shape.width, 0);
        EXPECT_EQ(shape.height, 0);
    }
}

// The shapes a floating bar can take, as its width is dragged from one row to one column.
TEST(ToolBarWrapping, ListsEveryShapeFromOneRowToOneColumn) {
    const ToolBarWrapping wrapping(kEditorBar, kMetrics);
    std::vector<std::string> drawings;
    for (const ToolBarShape& shape : wrapping.Shapes()) {
        drawings.push_back(Drawing(kEditorBar, shape));
        EXPECT_EQ(shape, wrapping.ForWidth(shape.width)) << drawings.back();
    }
    const std::vector<std::string> expected{
        "BBBB|BBB|B",     "BBBB|BBB/-/B",     "BBBB|BB/B|B",         "BBBB|B/BB|B",
        "BBBB/-/BBB|B",   "BBBB/-/BBB/-/B",   "BBB/B|BB/B|B",        "BBB/B|B/BB/-/B",
        "BB/BB/-/BB/B|B", "BB/BB/-/BB/B/-/B", "B/B/B/B/-/B/B/B/-/B",
    };
    EXPECT_EQ(drawings, expected);
}

TEST(ToolBarWrapping, AHeightGivesTheMostRowsThatFit) {
    struct Case {
        int height;
        const char* drawing;
    };
    const Case cases[] = {
        {0, "BBBB|BBB|B"},
        {44, "BBBB|BBB|B"},
        // Of the shapes with two rows that are low enough, the narrowest.
        {45, "BBBB|B/BB|B"},
        {52, "BBBB/-/BBB|B"},
        {1000, "B/B/B/B/-/B/B/B/-/B"},
    };
    const ToolBarWrapping wrapping(kEditorBar, kMetrics);
    for (const Case& c : cases) {
        EXPECT_EQ(Drawing(kEditorBar, wrapping.ForHeight(c.height)), c.drawing) << c.height;
    }
}

}  // namespace
