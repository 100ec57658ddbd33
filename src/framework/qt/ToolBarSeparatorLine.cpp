#include "ToolBarSeparatorLine.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace fw {

ToolBarSeparatorLine::ToolBarSeparatorLine(QWidget& bar) : QWidget(&bar) {}

void ToolBarSeparatorLine::paintEvent(QPaintEvent* /*event*/) {
    QStyleOption option;
    option.initFrom(this);
    // The style's horizontal state is that of the bar the separator divides: its line is
    // upright.
    if (height() >= width()) {
        option.state |= QStyle::State_Horizontal;
    }
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, parentWidget());
}

}  // namespace fw
