// The frame tells the document when it is active again, and the document then looks at its
// file: what another program wrote while another window was active reaches the editor.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "model/CTarnwellDoc.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

namespace {

using qttest::StartedApp;
using testsupport::MapBytes;
using testsupport::WriteBytes;

// Another window takes the activation, the file is renamed over by a new one with `cells`
// set, and the frame is active again.
void ChangeWhileAway(StartedApp& started, const std::string& path,
                     const std::vector<std::size_t>& cells) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    WriteBytes(path + ".new", MapBytes(cells));
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
    started.Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&started.Frame()));
}

TEST(FileOnDiskTest, TheFrameActiveAgainBringsTheDocumentTheFileAsItIsNow) {
    const testsupport::TempDir dir;
    const std::string path = dir.File("maze.twl");
    WriteBytes(path, MapBytes({31}));
    StartedApp started({path});
    ASSERT_TRUE(started.Started());
    const CTarnwellDoc& document = started.Document();

    ChangeWhileAway(started, path, {500});
    EXPECT_TRUE(QTest::qWaitFor([&] { return document.m_map[500]; }));
    EXPECT_FALSE(document.m_map[31]);
    EXPECT_EQ(started.Frame().windowTitle(), QString::fromUtf8("Tarnwell - maze.twl"));

    // Modified, the document asks; the fake answers No, and the edit stays.
    started.Document().m_map[40] = true;
    started.Document().SetModifiedFlag(true);
    ChangeWhileAway(started, path, {600});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !started.m_ui.m_boxes.empty(); }));
    EXPECT_EQ(started.m_ui.m_boxes.size(), 1U);
    EXPECT_TRUE(document.m_map[40]);
    EXPECT_FALSE(document.m_map[600]);
    EXPECT_TRUE(document.IsModified());
}

}  // namespace
