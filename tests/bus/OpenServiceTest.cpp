#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "app/OpenService.h"
#include "framework/RecentFileList.h"
#include "framework/StandardIds.h"
#include "model/CTarnwellDoc.h"
#include "support/FakeUiServices.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

namespace {

using qttest::StartedApp;
using testsupport::TempDir;

constexpr int kWaitMs = 10000;
constexpr const char* kDesktopInterface = "org.freedesktop.Application";
constexpr const char* kAskUntitled = "無題 への変更を保存しますか?";

// Another program's end of the bus: its own connection of this process.
QDBusConnection Client() {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
}

QDBusMessage Call(const QString& interface, const QString& member, const QVariantList& args,
                  const QString& path = OpenService::ObjectPath()) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(OpenService::ServiceName(), path, interface, member);
    call.setArguments(args);
    return call;
}

QDBusMessage ExecuteCall(const std::string& command) {
    return Call(OpenService::CommandInterface(), QStringLiteral("Execute"),
                {QString::fromStdString(command)});
}

// The reply, once it is in and whatever the call queued has run.
QDBusMessage Finish(const QDBusPendingCall& pending) {
    static_cast<void>(QTest::qWaitFor([&] { return pending.isFinished(); }, kWaitMs));
    qttest::RunUntilIdle();
    return pending.reply();
}

QDBusMessage Send(const QDBusMessage& call) {
    return Finish(Client().asyncCall(call, kWaitMs));
}

std::string OpenCommand(const std::string& path) {
    return "[open(\"" + path + "\")]";
}

// An application that only notes which files it was asked to open.
class OpeningRecorder : public fw::WinApp {
  public:
    explicit OpeningRecorder(fw::UiServices& ui) : WinApp(ui, "Tarnwell") {}
    fw::Document* OpenDocumentFile(const std::string& path) override {
        m_opened.push_back(path);
        return nullptr;
    }
    std::vector<std::string> m_opened;
};

const OpenService::EnabledCheck kAlwaysEnabled = [] { return true; };

// A map file with two set cells.
struct MapFile {
    explicit MapFile(const TempDir& dir, const std::string& name) : path(dir.File(name)) {
        testsupport::WriteBytes(path, testsupport::MapBytes({CellIndex(1, 1), CellIndex(28, 14)}));
    }
    std::string path;
};

void ExpectMapOf(const StartedApp& started, const std::string& path) {
    const CTarnwellDoc& doc = started.Document();
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(doc.m_map[CellIndex(1, 1)]);
    EXPECT_TRUE(doc.m_map[CellIndex(28, 14)]);
    EXPECT_FALSE(doc.m_map[CellIndex(2, 1)]);
    EXPECT_FALSE(doc.IsModified());
}

// The open command reaches the running program, which first asks about the modified map;
// the caller has its acknowledgement while that prompt is still open.
TEST(OpenServiceTest, ExecuteOpenAsksAboutTheModifiedMapThenOpensTheFile) {
    const TempDir dir;
    const MapFile file(dir, "迷路 1.twl");
    StartedApp started;
    ASSERT_TRUE(started.Started());
    started.Document().SetModifiedFlag(true);
    started.m_ui.m_boxAnswers.push_back(fw::UiServices::Answer::no);

    const QDBusPendingCall pending = Client().asyncCall(ExecuteCall(OpenCommand(file.path)));
    bool repliedDuringPrompt = false;
    started.m_ui.m_onMessageBox = [&](const fw::UiServices::MessageBoxRequest& /*request*/) {
        repliedDuringPrompt = QTest::qWaitFor([&] { return pending.isFinished(); }, kWaitMs);
    };

    EXPECT_EQ(Finish(pending).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(repliedDuringPrompt);
    EXPECT_EQ(started.m_ui.BoxTexts(), std::vector<std::string>{kAskUntitled});
    ExpectMapOf(started, file.path);
}

// Each is acknowledged and leaves the map alone; the well-formed command after them shows
// that the service was listening all along.
TEST(OpenServiceTest, CommandsThatDoNotParseAreAcknowledgedAndChangeNothing) {
    const TempDir dir;
    const MapFile file(dir, "迷路 1.twl");
    StartedApp started;
    ASSERT_TRUE(started.Started());

    const std::vector<std::string> rejected{
        "[open( \"" + file.path + "\")]",
        "[Open(\"" + file.path + "\")]",
        "open(\"" + file.path + "\")",
        "[open(\"" + file.path,
    };
    for (const std::string& command : rejected) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Send(ExecuteCall(command)).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(started.Document().GetPathName(), "");
        EXPECT_EQ(started.m_ui.BoxTexts(), std::vector<std::string>{});
    }

    EXPECT_EQ(Send(ExecuteCall(OpenCommand(file.path))).type(), QDBusMessage::ReplyMessage);
    ExpectMapOf(started, file.path);
}

TEST(OpenServiceTest, ExecuteWhileTheAboutBoxIsOpenIsAcknowledgedAndDropped) {
    const TempDir dir;
    const MapFile file(dir, "迷路 1.twl");
    StartedApp started;
    ASSERT_TRUE(started.Started());

    bool sentDuringBox = false;
    QDBusMessage reply;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) {
            return;
        }
        reply = Send(ExecuteCall(OpenCommand(file.path)));
        sentDuringBox = true;
        box->close();
    });
    started.Frame().SendCommand(ID_APP_ABOUT);
    qttest::RunUntilIdle();

    ASSERT_TRUE(sentDuringBox);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(started.Document().GetPathName(), "");
    EXPECT_EQ(started.m_ui.BoxTexts(), std::vector<std::string>{});
}

TEST(OpenServiceTest, NextInstanceInTheQueueAnswersOnceTheOwnerIsGone) {
    testsupport::FakeUiServices ui;
    OpeningRecorder first(ui);
    OpeningRecorder second(ui);
    const QString firstBus = QStringLiteral("first");
    const QString secondBus = QStringLiteral("second");
    {
        const auto firstService =
            OpenService::Start(QDBusConnection::connectToBus(QDBusConnection::SessionBus, firstBus),
                               first, kAlwaysEnabled);
        const auto secondService = OpenService::Start(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, secondBus), second,
            kAlwaysEnabled);
        ASSERT_NE(firstService, nullptr);
        ASSERT_NE(secondService, nullptr);

        // Nobody takes the name from the instance that has it, not even by asking to.
        const QString intruderBus = QStringLiteral("intruder");
        EXPECT_EQ(QDBusConnection::connectToBus(QDBusConnection::SessionBus, intruderBus)
                      .interface()
                      ->registerService(OpenService::ServiceName(),
                                        QDBusConnectionInterface::ReplaceExistingService,
                                        QDBusConnectionInterface::DontAllowReplacement)
                      .value(),
                  QDBusConnectionInterface::ServiceNotRegistered);
        QDBusConnection::disconnectFromBus(intruderBus);
        EXPECT_EQ(Send(ExecuteCall(OpenCommand("/maps/one.twl"))).type(),
                  QDBusMessage::ReplyMessage);
        // As the end of its process would: the connection goes, the name is not released.
        QDBusConnection::disconnectFromBus(firstBus);
        const QString secondOwner = QDBusConnection(secondBus).baseService();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return Client().interface()->serviceOwner(OpenService::ServiceName()).value() ==
                       secondOwner;
            },
            kWaitMs));
        EXPECT_EQ(Send(ExecuteCall(OpenCommand("/maps/two.twl"))).type(),
                  QDBusMessage::ReplyMessage);
    }
    QDBusConnection::disconnectFromBus(secondBus);

    EXPECT_EQ(first.m_opened, std::vector<std::string>{"/maps/one.twl"});
    EXPECT_EQ(second.m_opened, std::vector<std::string>{"/maps/two.twl"});
}

// The right name and object, but another interface, method or argument type: an error
// reply, and nothing runs.
TEST(OpenServiceTest, CallsOutsideItsMethodsAreRefused) {
    testsupport::FakeUiServices ui;
    OpeningRecorder app(ui);
    const QString serviceBus = QStringLiteral("service");
    auto service =
        OpenService::Start(QDBusConnection::connectToBus(QDBusConnection::SessionBus, serviceBus),
                           app, kAlwaysEnabled);
    ASSERT_NE(service, nullptr);
    const QString command = QString::fromStdString(OpenCommand("/maps/one.twl"));
    const QString execute = QStringLiteral("Execute");

    const std::vector<QDBusMessage> calls{
        Call(OpenService::ServiceName() + QStringLiteral(".Other"), execute, {command}),
        Call(kDesktopInterface, execute, {command}),
        Call(OpenService::CommandInterface(), QStringLiteral("Open"),
             {QStringList{QStringLiteral("file:///maps/one.twl")}, QVariantMap{}}),
        Call(OpenService::CommandInterface(), execute, {42}),
        Call(OpenService::CommandInterface(), execute, {command, command}),
        Call(OpenService::CommandInterface(), execute, {command}, QStringLiteral("/net/tarnwell")),
    };
    for (const QDBusMessage& call : calls) {
        SCOPED_TRACE(
            (call.path() + " " + call.interface() + "." + call.member() + " " + call.signature())
                .toStdString());
        EXPECT_EQ(Send(call).type(), QDBusMessage::ErrorMessage);
    }
    service.reset();
    QDBusConnection::disconnectFromBus(serviceBus);
    EXPECT_EQ(app.m_opened, std::vector<std::string>{});
}

// Opened one after the other, as the desktop lists them; a URI that is not a file of this
// machine is passed over.
TEST(OpenServiceTest, DesktopOpenOpensEachFileUriInOrder) {
    const TempDir dir;
    const MapFile first(dir, "迷路 1.twl");
    const MapFile second(dir, "地図 2.twl");
    const auto uriOf = [](const std::string& path) {
        return QUrl::fromLocalFile(QFile::decodeName(path.c_str())).toString(QUrl::FullyEncoded);
    };
    const QString firstUri = uriOf(first.path);
    ASSERT_TRUE(firstUri.contains(QStringLiteral("%E8%BF%B7%E8%B7%AF%201.twl")));
    StartedApp started;
    ASSERT_TRUE(started.Started());

    const MapFile remote(dir, "remote.twl");
    const QStringList uris{QStringLiteral("sftp://localhost") + uriOf(remote.path).mid(7),
                           QStringLiteral("file://example.net") + uriOf(remote.path).mid(7),
                           firstUri, uriOf(second.path)};
    EXPECT_EQ(Send(Call(kDesktopInterface, QStringLiteral("Open"), {uris, QVariantMap{}})).type(),
              QDBusMessage::ReplyMessage);

    ExpectMapOf(started, second.path);
    EXPECT_EQ(started.m_ui.BoxTexts(), std::vector<std::string>{});
    const fw::RecentFileList* recent = started.m_app.GetRecentFileList();
    ASSERT_NE(recent, nullptr);
    ASSERT_GE(recent->GetSize(), 2U);
    EXPECT_EQ((*recent)[0], second.path);
    EXPECT_EQ((*recent)[1], first.path);
    EXPECT_EQ(recent->Find(remote.path), std::nullopt);
}

TEST(OpenServiceTest, DesktopActivateShowsTheWindow) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    started.Frame().hide();

    EXPECT_EQ(Send(Call(kDesktopInterface, QStringLiteral("Activate"), {QVariantMap{}})).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_TRUE(started.Frame().isVisible());
}

}  // namespace
