#include "OpenService.h"

#include <QApplication>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QMetaObject>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "desktop/Desktop.h"
#include "framework/Frame.h"
#include "framework/WinApp.h"

namespace {

constexpr const char* kDesktopInterface = "org.freedesktop.Application";

// The object's description for introspection. The command interface's name is filled in
// for %1; gdbus and friends read the argument types from here.
constexpr const char* kIntrospection =
    "  <interface name=\"%1\">\n"
    "    <method name=\"Execute\">\n"
    "      <arg name=\"command\" type=\"s\" direction=\"in\"/>\n"
    "    </method>\n"
    "  </interface>\n"
    "  <interface name=\"org.freedesktop.Application\">\n"
    "    <method name=\"Activate\">\n"
    "      <arg name=\"platform_data\" type=\"a{sv}\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"Open\">\n"
    "      <arg name=\"uris\" type=\"as\" direction=\"in\"/>\n"
    "      <arg name=\"platform_data\" type=\"a{sv}\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"ActivateAction\">\n"
    "      <arg name=\"action_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"parameter\" type=\"av\" direction=\"in\"/>\n"
    "      <arg name=\"platform_data\" type=\"a{sv}\" direction=\"in\"/>\n"
    "    </method>\n"
    "  </interface>\n";

// The local file a file: URI names, as the bytes of its path; nothing for any other URI.
// The path is taken percent-encoded and decoded to bytes, so that a name that is not
// UTF-8 survives.
std::optional<std::string> LocalPath(const QString& uri) {
    const QUrl url(uri);
    const QString host = url.host();
    if (!url.isValid() || url.scheme() != QStringLiteral("file") ||
        !(host.isEmpty() || host == QStringLiteral("localhost"))) {
        return std::nullopt;
    }
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toStdString();
}

}  // namespace

struct OpenService::Method {
    bool commandInterface;  // else the desktop's
    const char* member;
    const char* signature;
    void (OpenService::*run)(const QDBusMessage&);
};

QString OpenService::ServiceName() {
    return QString::fromLatin1(kApplicationId);
}

QString OpenService::ObjectPath() {
    return QLatin1Char('/') + ServiceName().replace(QLatin1Char('.'), QLatin1Char('/'));
}

QString OpenService::CommandInterface() {
    return ServiceName() + QStringLiteral(".System");
}

bool OpenService::MainWindowEnabled(const fw::WinApp& app) {
    fw::Frame* frame = app.GetMainWnd();
    if (frame == nullptr) {
        return false;
    }
    const auto* window = dynamic_cast<const QWidget*>(frame);
    return (window == nullptr || window->isEnabled()) &&
           QApplication::activeModalWidget() == nullptr;
}

OpenService::OpenService(const QDBusConnection& bus, fw::WinApp& app, EnabledCheck enabled)
    : m_busName(bus.name()), m_app(app), m_enabled(std::move(enabled)) {
    if (!m_enabled) {
        m_enabled = [&app] { return MainWindowEnabled(app); };
    }
}

std::unique_ptr<OpenService> OpenService::Start(const QDBusConnection& bus, fw::WinApp& app,
                                                EnabledCheck enabled) {
    if (!bus.isConnected()) {
        return nullptr;
    }
    std::unique_ptr<OpenService> service(new OpenService(bus, app, std::move(enabled)));
    QDBusConnection connection = bus;
    service->m_objectRegistered = connection.registerVirtualObject(ObjectPath(), service.get());
    if (!service->m_objectRegistered) {
        return nullptr;
    }
    // Queued, never taking the name from its owner: the instance that answers keeps
    // answering until it ends.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection.interface()->registerService(ServiceName(),
                                                QDBusConnectionInterface::QueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
    service->m_nameQueued =
        reply.isValid() && reply.value() != QDBusConnectionInterface::ServiceNotRegistered;
    if (!service->m_nameQueued) {
        return nullptr;
    }
    return service;
}

std::unique_ptr<OpenService> OpenService::Start(fw::WinApp& app) {
    return Start(QDBusConnection::sessionBus(), app);
}

OpenService::~OpenService() {
    QDBusConnection bus(m_busName);
    if (!bus.isConnected()) {
        return;
    }
    if (m_nameQueued) {
        bus.interface()->unregisterService(ServiceName());
    }
    if (m_objectRegistered) {
        bus.unregisterObject(ObjectPath());
    }
}

QString OpenService::introspect(const QString& /*path*/) const {
    return QString::fromLatin1(kIntrospection).arg(CommandInterface());
}

const OpenService::Method* OpenService::FindMethod(const QDBusMessage& message) {
    static constexpr std::array<Method, 4> kMethods{{
        {true, "Execute", "s", &OpenService::Execute},
        {false, "Activate", "a{sv}", &OpenService::Activate},
        {false, "Open", "asa{sv}", &OpenService::Open},
        {false, "ActivateAction", "sava{sv}", &OpenService::ActivateAction},
    }};
    const QString interface = message.interface();
    for (const Method& method : kMethods) {
        const bool interfaceMatches = method.commandInterface
                                          ? interface == CommandInterface()
                                          : interface == QLatin1String(kDesktopInterface);
        if (interfaceMatches && message.member() == QLatin1String(method.member)) {
            return &method;
        }
    }
    return nullptr;
}

bool OpenService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const Method* method = FindMethod(message);
    if (method == nullptr) {
        // Qt answers it: introspection, or an unknown method.
        return false;
    }
    if (message.signature() != QLatin1String(method->signature)) {
        connection.send(message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("%1 takes (%2)").arg(message.member(), method->signature)));
        return true;
    }
    // The caller learns at once that the call arrived, whatever the command then does and
    // however long a prompt it opens keeps it.
    if (message.isReplyRequired()) {
        connection.send(message.createReply());
    }
    // Run from the event loop, so that whether the window takes commands is asked when
    // the command would run.
    QMetaObject::invokeMethod(
        this,
        [this, message, run = method->run] {
            if (m_enabled()) {
                (this->*run)(message);
            }
        },
        Qt::QueuedConnection);
    return true;
}

void OpenService::Execute(const QDBusMessage& message) {
    const QString command = message.arguments().value(0).toString();
    m_app.OnDDECommand(QFile::encodeName(command).toStdString());
}

void OpenService::Activate(const QDBusMessage& /*message*/) {
    if (fw::Frame* frame = m_app.GetMainWnd()) {
        frame->ActivateFrame();
    }
}

void OpenService::Open(const QDBusMessage& message) {
    const QStringList uris = message.arguments().value(0).toStringList();
    if (fw::Frame* frame = m_app.GetMainWnd()) {
        frame->ActivateFrame();
    }
    for (const QString& uri : uris) {
        if (const std::optional<std::string> path = LocalPath(uri)) {
            m_app.OpenDocumentFile(*path);
        }
    }
    // As after an open command: the user asked for this file and now works with it.
    m_app.m_userControl = true;
}

void OpenService::ActivateAction(const QDBusMessage& /*message*/) {}
