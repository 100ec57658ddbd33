/*
 * Checks opening a map file named on the command line, both when it loads and when it cannot. Each
 * test puts a path in a temporary folder, passes it to InitInstance and reads the outcome from the
 * app, its frame and document, and the message boxes recorded by the fake UI. The fake UI is built
 * before the app, which takes it in its constructor.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QWidget>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CTarnwellApp.h"
#include "framework/RecentFileList.h"
#include "model/CTarnwellDoc.h"
#include "support/FakeUiServices.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

namespace {

// Notes at each start of the wait cursor (the file being read) whether the main window
// was on the screen then.
class ReadWatchingUi : public testsupport::FakeUiServices {
  public:
    void BeginWaitCursor() override {
        FakeUiServices::BeginWaitCursor();
        const auto* window =
            m_app != nullptr ? dynamic_cast<QWidget*>(m_app->GetMainWnd()) : nullptr;
        // With no app set, or no main window yet, the pointer is null and the note is false, the
        // same as for a hidden window.
        m_shownWhileReading.push_back(window != nullptr && window->isVisible());
    }

    const fw::WinApp* m_app = nullptr;
    std::vector<bool> m_shownWhileReading;
};

// Asks Qt for the top-level widgets instead of asking the app, so a frame still on the screen is
// found even when GetMainWnd returns null.
bool AnyMainWindowShown() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<const QMainWindow*>(widget) != nullptr && widget->isVisible()) {
            return true;
        }
    }
    return false;
}

// The file named on the command line is open when the window first shows.
TEST(StartupFileTest, FileArgumentIsOpenBeforeTheWindowShows) {
    const testsupport::TempDir dir;
    const std::string path = dir.File("迷路 1.twl");
    const std::vector<std::size_t> setCells{CellIndex(1, 1), CellIndex(14, 7), CellIndex(28, 28)};
    testsupport::WriteBytes(path, testsupport::MapBytes(setCells));

    ReadWatchingUi ui;
    CTarnwellApp app(ui);
    // Must come before InitInstance, which reads the file: with a null app each note would be
    // false and the check on them could not fail.
    ui.m_app = &app;
    const std::vector<std::string> args{path};
    ASSERT_TRUE(app.InitInstance(args));
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainWnd());
    ASSERT_NE(frame, nullptr);

    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{});
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(ui.m_shownWhileReading.empty());
    for (const bool shown : ui.m_shownWhileReading) {
        EXPECT_FALSE(shown);
    }
    EXPECT_TRUE(frame->isVisible());

    const auto* document = dynamic_cast<const CTarnwellDoc*>(frame->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    // Starts with all cells false, so the comparison also catches a cell that is set without being
    // in the file.
    CellMap expected{};
    for (const std::size_t index : setCells) {
        expected.at(index) = true;
    }
    EXPECT_TRUE(document->m_map == expected);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetPathName(), path);
    EXPECT_EQ(document->GetTitle(), "迷路 1.twl");
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("Tarnwell - 迷路 1.twl"));
    ASSERT_NE(app.GetRecentFileList(), nullptr);
    EXPECT_EQ((*app.GetRecentFileList())[0], path);
    app.ExitInstance();
}

struct FailedStartCase {
    const char* name;
    std::vector<unsigned char> content;  // empty with `create` false: no file
    bool create;
    std::string message;  // %1: the full path
};

// A file that cannot be opened is reported and start-up ends with no window.
TEST(StartupFileTest, UnopenableFileEndsStartUp) {
    const std::vector<FailedStartCase> cases{
        {"missing", {}, false, "%1 が見つかりませんでした。"},
        {"899 bytes", std::vector<unsigned char>(899, 0), true, "予期しないファイル形式です。"},
    };
    for (const FailedStartCase& c : cases) {
        const testsupport::TempDir dir;
        const std::string path = dir.File("map.twl");
        if (c.create) {
            testsupport::WriteBytes(path, c.content);
        }
        testsupport::FakeUiServices ui;
        CTarnwellApp app(ui);
        const std::vector<std::string> args{path};
        EXPECT_FALSE(app.InitInstance(args)) << c.name;
        std::string message = c.message;
        // The path is known only at run time, so it is filled in here; a text without %1, as in
        // the second case, stays as it is.
        if (const auto at = message.find("%1"); at != std::string::npos) {
            message.replace(at, 2, path);
        }
        EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{message}) << c.name;
        EXPECT_EQ(app.GetMainWnd(), nullptr) << c.name;
        EXPECT_FALSE(AnyMainWindowShown()) << c.name;
        app.ExitInstance();
    }
}

}  // namespace
