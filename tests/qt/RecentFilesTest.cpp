/*
 * Runs the started application against map files in a temporary folder and checks the File menu's
 * recent-file items, the list behind them and files dropped on the frame. RecentItems opens the
 * menu and turns what it shows into ShownItem values, which tests compare with kPlaceholder or
 * with values built by Entry. The fixture clears the stored settings and changes the current
 * folder before the test body starts the application, so the list begins empty and files made by
 * MapFile appear by bare name. DragAndDrop sends the drag events itself; the drop tests then look
 * at the document, the message boxes and the files on disk.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "framework/RecentFileList.h"
#include "framework/StandardIds.h"
#include "model/CTarnwellDoc.h"
#include "support/Concat.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

namespace {

using qttest::RecentEntries;
using qttest::StartedApp;

// What one menu item shows, copied out as plain values so that a whole group can be compared after
// the menu has closed again.
struct ShownItem {
    fw::CommandId id;
    std::string text;
    std::string tooltip;
    std::string statusTip;
    bool enabled;

    bool operator==(const ShownItem&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShownItem; without it a failed comparison would print the items as raw bytes.
void PrintTo(const ShownItem& item, std::ostream* out) {
    *out << "{" << item.id << ", \"" << item.text << "\", \"" << item.tooltip << "\", \""
         << item.statusTip << "\", " << (item.enabled ? "enabled" : "disabled") << "}";
}

// The recent-file items of the File menu as it shows when opened, with the separators
// around them.
std::vector<ShownItem> RecentItems(CMainFrame& frame) {
    QMenu* file = qttest::Popup(frame, 0);
    qttest::OpenPopup(*file);
    std::vector<ShownItem> items;
    bool inside = false;
    for (QAction* action : file->actions()) {
        if (action->isSeparator()) {
            if (inside) {
                break;
            }
            // The group opens at the separator whose next action carries the first recent-file id.
            // The lookup reads the action after the separator, so a separator met before the group
            // must not be the menu's last action. The next separator ends the loop, and a menu
            // without such a group gives an empty vector.
            inside =
                items.empty() &&
                qttest::CommandIdOf(*file->actions().at(file->actions().indexOf(action) + 1)) ==
                    ID_FILE_MRU_FILE1;
            continue;
        }
        if (inside) {
            items.push_back({qttest::CommandIdOf(*action), action->text().toStdString(),
                             action->toolTip().toStdString(), action->statusTip().toStdString(),
                             action->isEnabled()});
        }
    }
    // Closing the menu lets a later call open it afresh, so that each result shows the list as it
    // is at that call.
    file->close();
    return items;
}

// An item without a tooltip of its own reports its text as one.
const ShownItem kPlaceholder{ID_FILE_MRU_FILE1, "最近使ったファイル", "最近使ったファイル",
                             "指定のファイルを開く", false};

// Numbers count from 1 while ids count from ID_FILE_MRU_FILE1, so Entry(2, ...) has the id
// ID_FILE_MRU_FILE1 + 1 and a text starting with "&2 ". The name is used as given: an ampersand in
// it must already be doubled, whereas the path, expected as tooltip, keeps its single one.
ShownItem Entry(int number, const std::string& name, const std::string& path) {
    return {ID_FILE_MRU_FILE1 + static_cast<fw::CommandId>(number) - 1,
            Concat("&", std::to_string(number), " ", name), path, "指定のファイルを開く", true};
}

// Map files in a folder that is the program's current folder for the test, so that the
// menu shows them by their names.
class RecentFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each case starts with the recent files that it opens itself.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
             QString::fromUtf8(CTarnwellApp::kRegistryKey))
            .removeRecursively();
        // The current folder belongs to the whole process, so the old one is kept for TearDown to
        // restore.
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(m_dir.Path().string()));
    }
    // Runs before m_dir is destroyed, so the process has left the temporary folder by then.
    void TearDown() override { QDir::setCurrent(m_oldFolder); }

    // Returns the full path, the form in which tooltips and GetPathName are compared. The cells
    // are the indexes set in the written map: a file made with {33} opens with m_map.at(33) true.
    std::string MapFile(const std::string& name, std::vector<std::size_t> cells = {}) {
        const std::string path = m_dir.File(name);
        testsupport::WriteBytes(path, testsupport::MapBytes(cells));
        return path;
    }

    testsupport::TempDir m_dir;
    QString m_oldFolder;
};

TEST_F(RecentFilesTest, MenuShowsThePlaceholderUntilAFileOpensThenOneNumberedItemPerEntry) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    EXPECT_EQ(RecentItems(started.Frame()), std::vector<ShownItem>{kPlaceholder});

    const std::string first = MapFile("一.twl");
    const std::string second = MapFile("R&D map.twl");
    ASSERT_NE(started.m_app.OpenDocumentFile(first), nullptr);
    ASSERT_NE(started.m_app.OpenDocumentFile(second), nullptr);
    // The newest file comes first, so the order is the reverse of opening. Qt takes a single
    // ampersand in an action's text as a mnemonic mark, hence "R&&D" in the text.
    EXPECT_EQ(
        RecentItems(started.Frame()),
        (std::vector<ShownItem>{Entry(1, "R&&D map.twl", second), Entry(2, "一.twl", first)}));

    // Choosing the second item opens its file, which then heads the list.
    QAction* item = qttest::MenuAction(started.Frame(), ID_FILE_MRU_FILE1 + 1);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(started.Document().GetPathName(), first);
    EXPECT_EQ(
        RecentItems(started.Frame()),
        (std::vector<ShownItem>{Entry(1, "一.twl", first), Entry(2, "R&&D map.twl", second)}));
}

TEST_F(RecentFilesTest, EntriesThatNoLongerOpenLeaveTheMenuDownToThePlaceholder) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    const std::string kept = MapFile("kept.twl");
    const std::string gone = MapFile("gone.twl");
    // Opening gone before kept makes it the second entry, reached below through ID_FILE_MRU_FILE1
    // + 1, and leaves kept as the open document.
    ASSERT_NE(started.m_app.OpenDocumentFile(gone), nullptr);
    ASSERT_NE(started.m_app.OpenDocumentFile(kept), nullptr);
    ASSERT_EQ(RecentItems(started.Frame()).size(), 2U);

    std::filesystem::remove(gone);
    qttest::MenuAction(started.Frame(), ID_FILE_MRU_FILE1 + 1)->trigger();
    EXPECT_EQ(started.m_ui.BoxTexts(),
              std::vector<std::string>{gone + " が見つかりませんでした。"});
    // The failed choice leaves the open document alone; only the entry of the missing file goes,
    // and kept stays number 1.
    EXPECT_EQ(started.Document().GetPathName(), kept);
    EXPECT_EQ(RecentItems(started.Frame()), std::vector<ShownItem>{Entry(1, "kept.twl", kept)});

    // The last entry goes too: no item of it stays behind the placeholder.
    started.m_app.OnFileNew(ID_FILE_NEW);
    // The document is a new one by now, so kept is no longer open when its file is deleted and its
    // entry chosen.
    std::filesystem::remove(kept);
    qttest::MenuAction(started.Frame(), ID_FILE_MRU_FILE1)->trigger();
    // RecentEntries reports four slots, with an empty string for an unused one.
    EXPECT_EQ(RecentEntries(started.m_app), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(RecentItems(started.Frame()), std::vector<ShownItem>{kPlaceholder});
}

TEST_F(RecentFilesTest, WithoutARecentListTheItemStaysTheDisabledPlaceholder) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    // Loading the profile settings again with these arguments leaves the application without a
    // list; opening a file must still succeed then.
    started.m_app.LoadStdProfileSettings(4, false);
    ASSERT_NE(started.m_app.OpenDocumentFile(MapFile("a.twl")), nullptr);
    EXPECT_EQ(started.m_app.GetRecentFileList(), nullptr);
    EXPECT_EQ(RecentItems(started.Frame()), std::vector<ShownItem>{kPlaceholder});
}

// Sends a drag of `urls` into the frame and drops it there; whether the drag was taken.
bool DragAndDrop(CMainFrame& frame, const QList<QUrl>& urls) {
    // The events hold only a pointer to this object, so it has to outlive both of them.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = frame.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    // A target that refuses the enter event gets no drop, as in a real drag.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    // Lets work that the drop left to the event loop finish before the caller checks its effects.
    qttest::RunUntilIdle();
    return drop.isAccepted();
}

TEST_F(RecentFilesTest, DroppedFilesOpenInTurnAndAFailureDoesNotStopTheRest) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    // Each file sets a different cell, so the map itself tells which file was loaded: cell 33
    // stands for the third.
    const std::string first = MapFile("1.twl", {31});
    const std::string second = MapFile("2.twl", {32});
    const std::string third = MapFile("3 三.twl", {33});
    testsupport::WriteBytes(m_dir.File("bad.twl"), std::vector<unsigned char>(899, 0));

    ASSERT_TRUE(DragAndDrop(started.Frame(), {QUrl::fromLocalFile(QString::fromStdString(first)),
                                              QUrl::fromLocalFile(QString::fromStdString(second)),
                                              QUrl::fromLocalFile(QString::fromUtf8(third))}));
    EXPECT_EQ(started.Document().GetPathName(), third);
    EXPECT_TRUE(started.Document().m_map.at(33));
    // Opening first, second and third in turn leaves the list in reverse order, with the fourth
    // slot unused.
    EXPECT_EQ(RecentEntries(started.m_app), (std::vector<std::string>{third, second, first, ""}));
    EXPECT_EQ(started.m_ui.BoxTexts(), std::vector<std::string>{});

    ASSERT_TRUE(DragAndDrop(started.Frame(),
                            {QUrl("https://example.com/x.twl"),
                             QUrl::fromLocalFile(QString::fromStdString(m_dir.File("bad.twl"))),
                             QUrl::fromLocalFile(QString::fromStdString(first))}));
    // The one message comes from bad.twl; the web URL is passed over without any. The file after
    // the failure still opens and moves from third place to the head, and bad.twl gets no entry.
    EXPECT_EQ(started.m_ui.BoxTexts(), std::vector<std::string>{"予期しないファイル形式です。"});
    EXPECT_EQ(started.Document().GetPathName(), first);
    EXPECT_EQ(RecentEntries(started.m_app), (std::vector<std::string>{first, third, second, ""}));

    // A drag without any local file is not taken.
    EXPECT_FALSE(DragAndDrop(started.Frame(), {QUrl("https://example.com/y.twl")}));
    EXPECT_EQ(started.Document().GetPathName(), first);
}

// Files dropped on a modified map: the save-changes prompt comes first. Cancel leaves the
// map as it was; No opens the file and drops the edit; Yes saves the map in place first.
TEST_F(RecentFilesTest, FilesDroppedOnAModifiedMapAskFirst) {
    using Answer = fw::UiServices::Answer;
    // `opens` tells whether the dropped file becomes the document, `saved` whether kept.twl on
    // disk receives the edit.
    struct Case {
        const char* name;
        Answer answer;
        bool opens;
        bool saved;
    };
    const std::vector<Case> cases{
        {"cancel", Answer::cancel, false, false},
        {"no", Answer::no, true, false},
        {"yes", Answer::yes, true, true},
    };
    for (const Case& c : cases) {
        StartedApp started;
        ASSERT_TRUE(started.Started());
        // Written again for each case, so that kept.twl starts with cell 31 alone whatever an
        // earlier case did to it.
        const std::string kept = MapFile("kept.twl", {31});
        const std::string dropped = MapFile("dropped.twl", {32});
        ASSERT_NE(started.m_app.OpenDocumentFile(kept), nullptr);
        // Cell 40 is in neither file, so it marks the unsaved edit.
        started.Document().m_map.at(40) = true;
        started.Document().SetModifiedFlag(true);
        started.m_ui.m_boxAnswers = {c.answer};

        // The drag counts as taken even when the answer is Cancel: acceptance says nothing about
        // whether the file was opened.
        ASSERT_TRUE(
            DragAndDrop(started.Frame(), {QUrl::fromLocalFile(QString::fromStdString(dropped))}));
        EXPECT_EQ(started.m_ui.BoxTexts(),
                  std::vector<std::string>{"kept.twl への変更を保存しますか?"})
            << c.name;
        // The map already has a path, so Yes saves there without showing a dialog.
        EXPECT_TRUE(started.m_ui.m_dialogs.empty()) << c.name;
        CTarnwellDoc& doc = started.Document();
        EXPECT_EQ(doc.GetPathName(), c.opens ? dropped : kept) << c.name;
        EXPECT_EQ(doc.IsModified(), !c.opens) << c.name;
        EXPECT_EQ(doc.m_map.at(40), !c.opens) << c.name;
        EXPECT_EQ(doc.m_map.at(32), c.opens) << c.name;
        // After Yes, kept.twl holds 31 and the edited 40, while the document shows the dropped map
        // with 32 set and 40 clear. After No or Cancel the file still holds 31 alone.
        EXPECT_EQ(testsupport::ReadBytes(kept),
                  c.saved ? testsupport::MapBytes({31, 40}) : testsupport::MapBytes({31}))
            << c.name;
    }
}

}  // namespace
