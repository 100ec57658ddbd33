#pragma once

#include <QWidget>

namespace fw {

// A separator of a floating toolbar's wrapped rows, drawn as the style draws a toolbar's
// separators: a line along its longer side, so across a row of buttons within the row and
// across the bar between two rows.
class ToolBarSeparatorLine : public QWidget {
  public:
    // A child of `bar`, whose style it is drawn in.
    explicit ToolBarSeparatorLine(QWidget& bar);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace fw
