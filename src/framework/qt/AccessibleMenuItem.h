#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

namespace fw {

// A command's item in a menu as a screen reader reads it (AT-SPI): named by its text without
// the key text after the tab, described by its status prompt, with its mnemonic and the
// accelerator that sends its command as key bindings. Qt's own node would read the whole
// caption as the name and the mnemonic as the only key, since the items carry their key
// text in the caption and leave the accelerators to the frame.
class AccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    explicit AccessibleMenuItem(QAction& action) : m_action(&action) {}

    // Whether `action` is a command's item of a menu (not a separator, nor a popup's title).
    static bool IsCommandItem(const QAction& action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    // The mnemonic, the keys that reach the item from the window (the menu's mnemonic with
    // Alt, then the item's), and the accelerator: the three parts screen readers expect.
    QStringList keyBindingsForAction(const QString& actionName) const override;

  private:
    QMenu* Menu() const;
    // The accelerator that sends the item's command, preferring the one its key text shows;
    // empty when none does.
    QString Shortcut() const;

    QPointer<QAction> m_action;
};

}  // namespace fw
