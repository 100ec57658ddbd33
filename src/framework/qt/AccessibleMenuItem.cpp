/*
 * Answers a screen reader's questions about one command item of a menu straight from its QAction,
 * read afresh at each call, so a changed caption or state needs no update here. The action is held
 * by a pointer that turns null when it is deleted, and its menu is looked up among the action's
 * owners each time; once either is gone, the node reports itself invalid. Name, mnemonic and shown
 * keys come from parsing the caption, while accelerators are matched by command id.
 */
#include "AccessibleMenuItem.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ActionCmdUI.h"
#include "QtText.h"
#include "framework/MenuCaption.h"
#include "framework/ResourceLookup.h"

namespace fw {

namespace {

// Brings a key text to Qt's portable spelling, so that "ctrl+s" and "Ctrl+S" compare equal.
QString PortableKeys(const QString& keys) {
    return QKeySequence(keys, QKeySequence::PortableText).toString(QKeySequence::PortableText);
}

}  // namespace

bool AccessibleMenuItem::IsCommandItem(const QAction& action) {
    if (action.isSeparator() || action.menu() != nullptr ||
        !action.property(kCommandIdProperty).isValid()) {
        return false;
    }
    // An action may have other owners besides a menu, such as a toolbar; one menu among them is
    // enough.
    const QList<QObject*> owners = action.associatedObjects();
    return std::any_of(owners.begin(), owners.end(),
                       [](QObject* owner) { return qobject_cast<QMenu*>(owner) != nullptr; });
}

QMenu* AccessibleMenuItem::Menu() const {
    if (m_action == nullptr) {
        return nullptr;
    }
    // The first menu among the owners wins, so an action placed in several menus is reported as
    // part of that one alone.
    for (QObject* owner : m_action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            return menu;
        }
    }
    return nullptr;
}

bool AccessibleMenuItem::isValid() const {
    return Menu() != nullptr;
}

QObject* AccessibleMenuItem::object() const {
    return m_action;
}

QWindow* AccessibleMenuItem::window() const {
    const QMenu* menu = Menu();
    return menu != nullptr ? menu->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleMenuItem::parent() const {
    return QAccessible::queryAccessibleInterface(Menu());
}

QAccessibleInterface* AccessibleMenuItem::child(int /*index*/) const {
    return nullptr;
}

int AccessibleMenuItem::childCount() const {
    return 0;
}

int AccessibleMenuItem::indexOfChild(const QAccessibleInterface* /*child*/) const {
    return -1;
}

QAccessibleInterface* AccessibleMenuItem::childAt(int /*x*/, int /*y*/) const {
    return nullptr;
}

QString AccessibleMenuItem::Shortcut() const {
    const QVariant id = m_action != nullptr ? m_action->property(kCommandIdProperty) : QVariant();
    if (!id.isValid()) {
        return {};
    }
    const QString shown =
        PortableKeys(ToQString(ParseMenuCaption(m_action->text().toStdString()).keyText));
    // The fallback when the caption's keys match no accelerator of this command. With Ctrl+Ins and
    // Ctrl+C listed in that order, a caption showing Ctrl+C gives Ctrl+C, and one showing no keys
    // gives Ctrl+Ins. Keys that stand only in the caption are never reported.
    QString first;
    for (const AcceleratorResource& accel : GetResources().MainAccelerators()) {
        if (accel.id != id.toUInt()) {
            continue;
        }
        const QString keys = PortableKeys(ToQString(accel.keys));
        if (keys == shown) {
            return keys;
        }
        if (first.isEmpty()) {
            first = keys;
        }
    }
    return first;
}

QString AccessibleMenuItem::text(QAccessible::Text kind) const {
    if (m_action == nullptr) {
        return {};
    }
    switch (kind) {
        case QAccessible::Name:
            return ToQString(ParseMenuCaption(m_action->text().toStdString()).text);
        case QAccessible::Description:
            return m_action->statusTip();
        case QAccessible::Accelerator:
            return Shortcut();
        default:
            return {};
    }
}

void AccessibleMenuItem::setText(QAccessible::Text /*kind*/, const QString& /*text*/) {}

QRect AccessibleMenuItem::rect() const {
    const QMenu* menu = Menu();
    if (menu == nullptr || !menu->isVisible()) {
        return {};
    }
    // The geometry is relative to the menu, while accessibility wants screen coordinates, so the
    // corner is mapped and the size kept.
    const QRect area = menu->actionGeometry(m_action);
    return {menu->mapToGlobal(area.topLeft()), area.size()};
}

QAccessible::Role AccessibleMenuItem::role() const {
    return QAccessible::MenuItem;
}

QAccessible::State AccessibleMenuItem::state() const {
    QAccessible::State state;
    const QMenu* menu = Menu();
    if (m_action == nullptr || menu == nullptr) {
        state.invalid = true;
        return state;
    }
    state.invisible = !menu->isVisible() || !m_action->isVisible();
    state.focusable = true;
    state.focused = menu->activeAction() == m_action;
    state.disabled = !m_action->isEnabled();
    state.checkable = m_action->isCheckable();
    state.checked = m_action->isChecked();
    return state;
}

void* AccessibleMenuItem::interface_cast(QAccessible::InterfaceType type) {
    // The cast must name the base: the class has two, and a plain void pointer to the object would
    // not point at its action interface part.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList AccessibleMenuItem::actionNames() const {
    return {pressAction()};
}

void AccessibleMenuItem::doAction(const QString& actionName) {
    if (actionName == pressAction() && m_action != nullptr && m_action->isEnabled()) {
        m_action->trigger();
    }
}

QStringList AccessibleMenuItem::keyBindingsForAction(const QString& actionName) const {
    if (actionName != pressAction() || m_action == nullptr) {
        return {};
    }
    const QString mnemonic = ToQString(ParseMenuCaption(m_action->text().toStdString()).mnemonic);
    QString path;
    if (const QMenu* menu = Menu(); menu != nullptr && !mnemonic.isEmpty()) {
        const QString popup =
            ToQString(ParseMenuCaption(menu->menuAction()->text().toStdString()).mnemonic);
        // Mnemonics F for the menu and S for the item give "Alt+F, S". Only the menu that holds
        // the item is looked at, so a nested popup's own parents do not appear in the path.
        path = popup.isEmpty() ? QString() : QStringLiteral("Alt+%1, %2").arg(popup, mnemonic);
    }
    // Empty parts stay in the list, since each is known by its position.
    return {mnemonic, path, Shortcut()};
}

}  // namespace fw
