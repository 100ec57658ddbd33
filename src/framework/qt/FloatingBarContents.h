#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

#include "framework/ToolBarWrapping.h"

class QAction;
class QRect;
class QToolBar;
class QWidget;

namespace fw {

// What a toolbar of buttons and separators shows while it floats: the same buttons, as
// children of its own, wrapped into rows (ToolBarWrapping) in the shape the bar is
// reshaped to. It floats in one row (or, from a side of the frame, one column); docked
// again, the bar has its own items back, in one row or column as before. The floating
// buttons' prompts show in the status bar of the bar's frame.
class FloatingBarContents : public QObject {
  public:
    // Gives a button of the bar its size and accessible texts: the floating buttons, and
    // those the bar makes again when it docks.
    using Dress = std::function<void(QWidget& button, const QAction& action)>;

    // The band along a floating bar's edges that no button covers: there it is reshaped.
    static constexpr int kEdgeBand = 4;

    // Follows `bar` as it floats and docks, and is owned by it; its buttons are `buttonSize`.
    FloatingBarContents(QToolBar& bar, QSize buttonSize, Dress dress);

    // Whether the bar floats with its buttons wrapped.
    bool IsWrapped() const noexcept { return m_wrapping.has_value(); }
    // Gives the floating bar the shape that fits `requested`, a geometry on the screen whose
    // `edges` are being dragged: by its width while the left or right edge is, else by its
    // height. The edges not dragged stay where they were. Nothing while the bar is docked.
    void Reshape(const QRect& requested, Qt::Edges edges);

  protected:
    // A floating bar is a window of its own, where the prompts of its buttons would stop:
    // they go on to the frame's status bar, as a docked bar's do.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Float();
    void Dock();
    QWidget* MakePart(QAction& action);
    ToolBarMetrics Metrics() const;
    // Around the buttons: the edge band and the handle the bar is dragged by.
    QMargins Chrome() const;
    // Places the parts as `shape` says and fixes the bar's size to it.
    void Apply(const ToolBarShape& shape);

    QToolBar& m_bar;
    QSize m_buttonSize;
    Dress m_dress;
    // While the bar floats: its own items, taken from it, and what shows them meanwhile.
    std::vector<QAction*> m_actions;
    std::vector<QWidget*> m_parts;
    std::optional<ToolBarWrapping> m_wrapping;
    ToolBarShape m_shape;
    // The bar's own limits, which a floating bar's fixed shape replaces.
    QSize m_dockedMinimum;
    QSize m_dockedMaximum;
};

}  // namespace fw
