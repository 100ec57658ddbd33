#pragma once

#include <QDBusVirtualObject>
#include <QString>
#include <functional>
#include <memory>

class QDBusConnection;
class QDBusMessage;

namespace fw {
class WinApp;
}

// The open service on the session bus: another process hands a running editor a command
// of the open-service language, or the desktop asks it to open files.
//
// Every instance of the program queues for the one bus name of the application id; the
// current owner answers, and when it ends (crash included) the next in the queue takes
// over. The object answers two interfaces:
//   <id>.System              Execute(s command): one command such as [open("path")]
//   org.freedesktop.Application
//                            Activate(a{sv}), Open(as uris, a{sv}), ActivateAction(s, av, a{sv})
// Each of these calls is acknowledged at once, before anything runs; the work is then
// done only while the main window is enabled and otherwise dropped. A command that does
// not parse is acknowledged all the same and does nothing.
class OpenService : public QDBusVirtualObject {
  public:
    // Whether the main window takes commands now.
    using EnabledCheck = std::function<bool()>;

    // The service of `app` on `bus`: the object is registered and the name queued for.
    // Null when the bus is not connected or refuses either (then there is no service and
    // nothing is shown). Without `enabled`, the main window takes commands while it exists
    // and no modal dialog or message box is open.
    static std::unique_ptr<OpenService> Start(const QDBusConnection& bus, fw::WinApp& app,
                                              EnabledCheck enabled = {});
    // The service of `app` on the user's session bus, with the default EnabledCheck.
    static std::unique_ptr<OpenService> Start(fw::WinApp& app);
    // Leaves the queue for the name (the next instance takes over) and removes the object.
    ~OpenService() override;
    OpenService(const OpenService&) = delete;
    OpenService& operator=(const OpenService&) = delete;

    // The bus name, the object's path and the interface of the command language.
    static QString ServiceName();
    static QString ObjectPath();
    static QString CommandInterface();

    // The default EnabledCheck for `app`.
    static bool MainWindowEnabled(const fw::WinApp& app);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    OpenService(const QDBusConnection& bus, fw::WinApp& app, EnabledCheck enabled);

    void Execute(const QDBusMessage& message);
    void Activate(const QDBusMessage& message);
    void Open(const QDBusMessage& message);
    void ActivateAction(const QDBusMessage& message);

    struct Method;
    static const Method* FindMethod(const QDBusMessage& message);

    // By name only: a handle kept here would keep the connection open after its owner
    // disconnected it.
    QString m_busName;
    fw::WinApp& m_app;
    EnabledCheck m_enabled;
    bool m_objectRegistered = false;
    bool m_nameQueued = false;
};
