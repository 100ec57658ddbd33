/*
 * Registers with Qt a factory that makes accessible nodes for menu command items and views, and
 * returns null for other objects so that Qt looks elsewhere.
 */
#include "AccessibleTree.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>

#include "AccessibleMenuItem.h"
#include "ViewWindow.h"

namespace fw {

namespace {

QAccessibleInterface* CreateNode(const QString& /*className*/, QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        return AccessibleMenuItem::IsCommandItem(*action) ? new AccessibleMenuItem(*action)
                                                          : nullptr;
    }
    if (auto* view = dynamic_cast<ViewWindow*>(object)) {
        return new QAccessibleWidget(view, QAccessible::Canvas);
    }
    return nullptr;
}

}  // namespace

void AccessibleTree::Install() {
    // The initialiser of a local static runs once, even under concurrent calls, so the factory is
    // not registered twice.
    static const bool installed = [] {
        QAccessible::installFactory(&CreateNode);
        return true;
    }();
    (void)installed;
}

}  // namespace fw
