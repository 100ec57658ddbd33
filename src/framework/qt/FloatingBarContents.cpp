/*
 * Swaps a toolbar's content between two forms as it leaves and rejoins its frame. Float takes the
 * actions off the bar and makes one child widget for each; Dock discards those widgets and gives
 * the actions back in their order. In between, Reshape asks m_wrapping for a shape and Apply
 * places the widgets by it, matching them by index, so the parts must stay in the order the
 * wrapping was built from. m_wrapping holds a value exactly while the bar counts as floating here.
 */
#include "FloatingBarContents.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "ToolBarSeparatorLine.h"

namespace fw {

FloatingBarContents::FloatingBarContents(QToolBar& bar, QSize buttonSize, Dress dress)
    : QObject(&bar), m_bar(bar), m_buttonSize(buttonSize), m_dress(std::move(dress)) {
    connect(&bar, &QToolBar::topLevelChanged, this, [this](bool floating) {
        // The tests of IsWrapped make a repeated signal harmless: a second Float without a Dock
        // would find no actions left on the bar and overwrite the saved ones with an empty list.
        if (floating && !IsWrapped()) {
            Float();
        } else if (!floating && IsWrapped()) {
            Dock();
        }
    });
    // Dragged over a side of the frame, the floating bar turns upright, its handle on top.
    connect(&bar, &QToolBar::orientationChanged, this, [this] {
        // Chrome puts the handle on another side now, so the same shape is applied again to shift
        // the parts and swap the room kept for the handle.
        if (IsWrapped()) {
            Apply(m_shape);
        }
    });
    bar.installEventFilter(this);
}

bool FloatingBarContents::eventFilter(QObject* watched, QEvent* event) {
    // The type first: a bar being destroyed sends events of other kinds.
    if (event->type() != QEvent::StatusTip || watched != &m_bar || !IsWrapped() ||
        m_bar.parentWidget() == nullptr) {
        return false;
    }
    return QCoreApplication::sendEvent(m_bar.parentWidget(), event);
}

void FloatingBarContents::Float() {
    const QList<QAction*> actions = m_bar.actions();
    std::vector<ToolBarPart> parts;
    for (QAction* action : actions) {
        parts.push_back(action->isSeparator() ? ToolBarPart::separator : ToolBarPart::button);
        m_parts.push_back(MakePart(*action));
    }
    // `actions` is a copy of the bar's list, so the removals below do not disturb the loop over
    // it.
    m_actions.assign(actions.begin(), actions.end());
    // The bar lays out its own items in one line only: it gives them up while it floats.
    for (QAction* action : actions) {
        m_bar.removeAction(action);
    }
    // Saved before Apply, whose setFixedSize overwrites both limits; Dock puts them back.
    m_dockedMinimum = m_bar.minimumSize();
    m_dockedMaximum = m_bar.maximumSize();
    m_wrapping.emplace(std::move(parts), Metrics());
    const QMargins chrome = Chrome();
    Apply(m_wrapping->ForWidth(m_bar.width() - chrome.left() - chrome.right()));
}

void FloatingBarContents::Dock() {
    for (QWidget* part : m_parts) {
        // Hidden at once but deleted from the event loop, so a part whose own event is still being
        // handled is not destroyed under it.
        part->hide();
        part->deleteLater();
    }
    m_parts.clear();
    m_wrapping.reset();
    m_bar.setMinimumSize(m_dockedMinimum);
    m_bar.setMaximumSize(m_dockedMaximum);
    for (QAction* action : std::exchange(m_actions, {})) {
        m_bar.addAction(action);
        QWidget* button = m_bar.widgetForAction(action);
        if (button != nullptr && !action->isSeparator()) {
            m_dress(*button, *action);
        }
    }
}

QWidget* FloatingBarContents::MakePart(QAction& action) {
    if (action.isSeparator()) {
        return new ToolBarSeparatorLine(m_bar);
    }
    // As the bar makes its own buttons.
    auto* button = new QToolButton(&m_bar);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(m_bar.iconSize());
    button->setToolButtonStyle(m_bar.toolButtonStyle());
    button->setDefaultAction(&action);
    m_dress(*button, action);
    return button;
}

ToolBarMetrics FloatingBarContents::Metrics() const {
    const QStyle* style = m_bar.style();
    return ToolBarMetrics{m_buttonSize.width(), m_buttonSize.height(),
                          style->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, &m_bar),
                          style->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, &m_bar)};
}

// For example, with an item margin of 2 and a frame width of 1 the edge band of 4 wins; with a
// handle of 10 a horizontal bar then has 14 on the left and 4 on the other sides. A bar 300 wide
// leaves 282 for its buttons.
QMargins FloatingBarContents::Chrome() const {
    const QStyle* style = m_bar.style();
    const int margin =
        std::max(kEdgeBand, style->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, &m_bar) +
                                style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, &m_bar));
    const int handle =
        m_bar.isMovable() ? style->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, &m_bar) : 0;
    return m_bar.orientation() == Qt::Horizontal
               ? QMargins(margin + handle, margin, margin, margin)
               : QMargins(margin, margin + handle, margin, margin);
}

void FloatingBarContents::Apply(const ToolBarShape& shape) {
    m_shape = shape;
    const QMargins chrome = Chrome();
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        const BarRect& place = shape.places[i];
        // An empty place means that this shape does not show the part: it is hidden and keeps its
        // last geometry until a later shape gives it room.
        if (!place.IsEmpty()) {
            m_parts[i]->setGeometry(chrome.left() + place.x, chrome.top() + place.y, place.width,
                                    place.height);
        }
        m_parts[i]->setVisible(!place.IsEmpty());
    }
    // Fixed: while it is dragged, the main window would give the bar the size its own
    // (empty) layout asks for.
    m_bar.setFixedSize(QSize(shape.width, shape.height).grownBy(chrome));
}

void FloatingBarContents::Reshape(const QRect& requested, Qt::Edges edges) {
    if (!m_wrapping) {
        return;
    }
    const QMargins chrome = Chrome();
    const QRect content = requested.marginsRemoved(chrome);
    // A corner sets a horizontal and a vertical edge together, so it goes by width, and the height
    // follows from the wrapping.
    const ToolBarShape shape = (edges & (Qt::LeftEdge | Qt::RightEdge)) != 0
                                   ? m_wrapping->ForWidth(content.width())
                                   : m_wrapping->ForHeight(content.height());
    // The wrapped size rarely equals the requested one, so the result is anchored at the edge
    // opposite the drag. Say the left edge is dragged to 100 with the right at 299, and the shape
    // comes out 180 wide: moveRight puts the left at 120, and the right edge does not creep.
    QRect target(requested.topLeft(), QSize(shape.width, shape.height).grownBy(chrome));
    if ((edges & Qt::LeftEdge) != 0) {
        target.moveRight(requested.right());
    }
    if ((edges & Qt::TopEdge) != 0) {
        target.moveBottom(requested.bottom());
    }
    Apply(shape);
    m_bar.move(target.topLeft());
}

}  // namespace fw
