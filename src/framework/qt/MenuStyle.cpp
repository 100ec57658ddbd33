/*
 * A proxy style that lets disabled menu items become the active one, then draws such an item by
 * handing the base style an altered copy of its option.
 */
#include "MenuStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace fw {

MenuStyle& MenuStyle::Instance() {
    // The application object deletes its child at exit; the QPointer then reads null instead of
    // dangling.
    static QPointer<MenuStyle> style;
    if (style == nullptr) {
        style = new MenuStyle;
        style->setParent(qApp);
    }
    return *style;
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_Menu_AllowActiveAndDisabled) {
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || item == nullptr || (item->state & State_Selected) == 0 ||
        (item->state & State_Enabled) != 0) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Styles draw the highlight of enabled items only.
    QStyleOptionMenuItem shown(*item);
    // Only the copy is marked enabled, so the item still can't be triggered. The base style now
    // takes its colours from the Active group, hence the disabled text colour is put there as the
    // highlighted text.
    shown.state |= State_Enabled;
    shown.palette.setCurrentColorGroup(QPalette::Active);
    shown.palette.setColor(QPalette::Active, QPalette::HighlightedText,
                           item->palette.color(QPalette::Disabled, QPalette::Text));
    QProxyStyle::drawControl(element, &shown, painter, widget);
}

}  // namespace fw
