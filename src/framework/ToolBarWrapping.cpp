#include "ToolBarWrapping.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace fw {

namespace {

// Lays the parts out row by row; the separators between two buttons wait until the second
// button shows whether they lie within a row or where it breaks.
class RowFiller {
  public:
    RowFiller(const ToolBarMetrics& metrics, int width, std::size_t parts)
        : m_metrics(metrics), m_width(width) {
        m_shape.places.resize(parts);
    }

    void AddSeparator(std::size_t part) {
        // Only the first of the separators in a gap shows; none before the first button.
        if (m_gapSeparator < 0 && m_shape.rows > 0) {
            m_gapSeparator = static_cast<int>(part);
        }
    }

    void AddButton(std::size_t part) {
        const int separator =
            m_gapSeparator >= 0 ? m_metrics.separatorExtent + m_metrics.spacing : 0;
        const int x = m_x + m_metrics.spacing + separator;
        if (m_shape.rows == 0) {
            StartRow();
        } else if (x + m_metrics.buttonWidth <= m_width) {
            PlaceInRow(part, x);
            return;
        } else {
            BreakRow();
        }
        Place(part, BarRect{0, m_y, m_metrics.buttonWidth, m_metrics.buttonHeight});
        m_x = m_metrics.buttonWidth;
    }

    ToolBarShape Finish() && {
        m_shape.width = std::max(m_shape.width, m_x);
        m_shape.height = m_shape.rows > 0 ? m_y + m_metrics.buttonHeight : 0;
        for (const std::size_t part : m_dividers) {
            m_shape.places[part].width = m_shape.width;
        }
        return std::move(m_shape);
    }

  private:
    void StartRow() { m_shape.rows = 1; }

    void PlaceInRow(std::size_t part, int x) {
        if (m_gapSeparator >= 0) {
            Place(static_cast<std::size_t>(m_gapSeparator),
                  BarRect{m_x + m_metrics.spacing, m_y, m_metrics.separatorExtent,
                          m_metrics.buttonHeight});
        }
        Place(part, BarRect{x, m_y, m_metrics.buttonWidth, m_metrics.buttonHeight});
        m_x = x + m_metrics.buttonWidth;
    }

    // The next row starts below the last; a separator in the gap becomes a line between them.
    void BreakRow() {
        m_shape.width = std::max(m_shape.width, m_x);
        m_y += m_metrics.buttonHeight + m_metrics.spacing;
        if (m_gapSeparator >= 0) {
            const auto part = static_cast<std::size_t>(m_gapSeparator);
            Place(part, BarRect{0, m_y, 0, m_metrics.separatorExtent});
            m_dividers.push_back(part);
            m_y += m_metrics.separatorExtent + m_metrics.spacing;
        }
        ++m_shape.rows;
    }

    void Place(std::size_t part, BarRect place) {
        m_shape.places[part] = place;
        m_gapSeparator = -1;
    }

    const ToolBarMetrics& m_metrics;
    const int m_width;
    ToolBarShape m_shape;
    std::vector<std::size_t> m_dividers;
    int m_x = 0;
    int m_y = 0;
    int m_gapSeparator = -1;
};

}  // namespace

ToolBarWrapping::ToolBarWrapping(std::vector<ToolBarPart> parts, ToolBarMetrics metrics)
    : m_parts(std::move(parts)), m_metrics(metrics) {}

ToolBarShape ToolBarWrapping::ForWidth(int width) const {
    RowFiller filler(m_metrics, width, m_parts.size());
    for (std::size_t part = 0; part < m_parts.size(); ++part) {
        if (m_parts[part] == ToolBarPart::button) {
            filler.AddButton(part);
        } else {
            filler.AddSeparator(part);
        }
    }
    return std::move(filler).Finish();
}

std::vector<ToolBarShape> ToolBarWrapping::Shapes() const {
    std::vector<ToolBarShape> shapes;
    ToolBarShape shape = ForWidth(INT_MAX);
    while (shape.rows > 0) {
        shapes.push_back(shape);
        // Each shape is at most as wide as asked, so one pixel less gives the next one; a
        // column is as narrow as a shape gets.
        if (shape.width <= m_metrics.buttonWidth) {
            break;
        }
        shape = ForWidth(shape.width - 1);
    }
    return shapes;
}

ToolBarShape ToolBarWrapping::ForHeight(int height) const {
    const std::vector<ToolBarShape> shapes = Shapes();
    if (shapes.empty()) {
        return ForWidth(INT_MAX);
    }
    const ToolBarShape* best = &shapes.front();
    for (const ToolBarShape& shape : shapes) {
        if (shape.height <= height && shape.rows >= best->rows) {
            best = &shape;
        }
    }
    return *best;
}

}  // namespace fw
