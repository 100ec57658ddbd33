/*
 * Checks the menus against one table of expected items: the order, ids and captions read from the
 * actions, the texts that painting a popup draws, and the commands that mnemonic letters pick.
 * kItems runs through the popups in menu bar order, and the first two tests compare position by
 * position, so an item moved in a menu must move in the table too. The drawing and mnemonic tests
 * open a popup through qttest::OpenPopup before they look at it or press a key. The last test
 * sends context menu events to parts of the window and expects no popup from them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <ostream>
#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "framework/StandardIds.h"

namespace {

using qttest::StartedApp;

// One row of a popup; `popup` counts from 0 and is also the index into kPopups and the argument of
// qttest::Popup.
struct ExpectedItem {
    int popup;
    unsigned id;  // 0: separator
    const char* caption;
};

const std::vector<const char*> kPopups{"ファイル(&F)", "編集(&E)", "表示(&V)", "ヘルプ(&H)"};

// A caption holds the text, a tab, the key text and then the mnemonic, in that order where an item
// has a key. Separators have an empty caption, which is not compared.
const std::vector<ExpectedItem> kItems{
    {0, 57600, "新規作成\tCtrl+N(&N)"},
    {0, 57601, "開く...\tCtrl+O(&O)"},
    {0, 57603, "上書き保存\tCtrl+S(&S)"},
    {0, 57604, "名前を付けて保存(&A)..."},
    {0, 32771, "xmlに書き出し\tCtrl+E(&E)"},
    {0, 0, ""},
    {0, 57616, "最近使ったファイル"},
    {0, 0, ""},
    {0, 57665, "アプリケーションの終了(&X)"},
    {1, 57643, "元に戻す\tCtrl+Z(&U)"},
    {1, 0, ""},
    {1, 57635, "切り取り\tCtrl+X(&T)"},
    {1, 57634, "コピー\tCtrl+C(&C)"},
    {1, 57637, "貼り付け\tCtrl+V(&P)"},
    {2, 59392, "ツール バー(&T)"},
    {2, 59393, "ステータス バー(&S)"},
    {3, 57664, "バージョン情報 Tarnwell(&A)..."},
};

TEST(MenuTest, PopupsItemsCaptionsAndIdsInOrder) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    const QList<QAction*> titles = started.Frame().menuBar()->actions();
    // Stops here on a different count, because the loop indexes kPopups by the position of the
    // title.
    ASSERT_EQ(titles.size(), static_cast<qsizetype>(kPopups.size()));
    std::vector<ExpectedItem> actual;
    for (int popup = 0; popup < titles.size(); ++popup) {
        EXPECT_EQ(titles.at(popup)->text(), QString::fromUtf8(kPopups.at(popup)));
        for (QAction* action : titles.at(popup)->menu()->actions()) {
            // A separator is entered with id 0 to match its row in the table. The caption stays
            // empty, since it is compared right below.
            actual.push_back(
                {popup, action->isSeparator() ? 0U : qttest::CommandIdOf(*action), ""});
            if (!action->isSeparator()) {
                // The item was just added, so size() - 1 is its row: the first item makes the size
                // 1 and is compared with row 0. If the menus hold more items than the table, at()
                // throws and the test fails.
                EXPECT_EQ(action->text().toStdString(), kItems.at(actual.size() - 1).caption);
            }
        }
    }
    ASSERT_EQ(actual.size(), kItems.size());
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        EXPECT_EQ(actual[i].popup, kItems[i].popup) << i;
        EXPECT_EQ(actual[i].id, kItems[i].id) << i;
    }
}

// What the menu draws: the part after the tab as the key text, "&" as the underlined
// mnemonic (never as a character), and no shortcut text of its own.
TEST(MenuTest, ShownTextsAreTheCaptionsWithoutTabAndAmpersand) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    std::vector<QString> expected;
    std::vector<QString> drawn;
    for (int popup = 0; popup < 4; ++popup) {
        QMenu* menu = qttest::Popup(started.Frame(), popup);
        qttest::OpenPopup(*menu);
        // DrawnTextLines joins what lies on one baseline, so a caption and its key text arrive as
        // one line.
        for (const QString& line : qttest::DrawnTextLines(*menu)) {
            drawn.push_back(line);
        }
        menu->hide();
    }
    for (const ExpectedItem& item : kItems) {
        if (item.id != 0) {
            // For example "新規作成\tCtrl+N(&N)" is expected as "新規作成Ctrl+N(N)": the tab only parts
            // the two columns, and the ampersand only marks the underlined letter.
            expected.push_back(QString::fromUtf8(item.caption).remove('\t').remove('&'));
        }
    }
    EXPECT_EQ(drawn, expected);
}

// The mnemonic after the key text works: the letter picks the item of the open popup.
struct MnemonicCase {
    int popup;
    Qt::Key key;
    unsigned id;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MnemonicCase; without it a failure would show the bytes of the struct. The first case prints as
// "popup 0, key N".
void PrintTo(const MnemonicCase& c, std::ostream* os) {
    *os << "popup " << c.popup << ", key " << QKeySequence(c.key).toString().toStdString();
}

class MenuMnemonicTest : public ::testing::TestWithParam<MnemonicCase> {};

TEST_P(MenuMnemonicTest, LetterPicksItsItem) {
    const MnemonicCase& c = GetParam();
    StartedApp started;
    ASSERT_TRUE(started.Started());
    QMenu* menu = qttest::Popup(started.Frame(), c.popup);
    qttest::OpenPopup(*menu);
    // Made before the key press, as a spy records only what is emitted after it is connected.
    QSignalSpy picked(menu, &QMenu::triggered);
    QTest::keyClick(menu, c.key);
    ASSERT_EQ(picked.count(), 1);
    // The first index picks the emission, the second its argument: the action that was triggered.
    EXPECT_EQ(qttest::CommandIdOf(*picked.at(0).at(0).value<QAction*>()), c.id);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuMnemonicTest,
    ::testing::Values(MnemonicCase{0, Qt::Key_N, 57600}, MnemonicCase{0, Qt::Key_O, 57601},
                      MnemonicCase{0, Qt::Key_S, 57603}, MnemonicCase{0, Qt::Key_A, 57604},
                      MnemonicCase{0, Qt::Key_E, 32771}, MnemonicCase{2, Qt::Key_T, 59392},
                      MnemonicCase{2, Qt::Key_S, 59393}),
    [](const ::testing::TestParamInfo<MnemonicCase>& info) {
        // The id makes the test's name, such as Command57600. GoogleTest needs distinct names, so
        // a command can be listed only once.
        return "Command" + std::to_string(info.param.id);
    });

}  // namespace

namespace {

// A right click on the toolbar, on one of its buttons or on the window's other parts opens
// no menu: the bars are shown and hidden from the View menu alone.
TEST(MenuTest, RightClickOpensNoMenu) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    CMainFrame& frame = started.Frame();
    QToolBar& toolbar = frame.GetToolBar();
    struct Place {
        const char* what;
        QWidget* widget;
        // In the widget's own coordinates; the event below also needs the same point on the
        // screen.
        QPoint at;
    };
    QWidget* button = qttest::ToolbarButton(frame, ID_FILE_NEW);
    ASSERT_NE(button, nullptr);
    const Place places[] = {
        {"toolbar", &toolbar, QPoint(toolbar.width() - 2, toolbar.height() / 2)},
        {"toolbar button", button, button->rect().center()},
        {"menu bar", frame.menuBar(), QPoint(frame.menuBar()->width() - 2, 2)},
        {"status bar", &frame.GetStatusBar(), QPoint(2, 2)},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        // Stays a null string unless the timer finds an open popup menu; otherwise it tells how
        // many items that menu had.
        QString opened;
        // A menu that opens runs its own event loop; this closes it again.
        QTimer::singleShot(0, [&opened] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = QStringLiteral("a menu of %1 items").arg(menu->actions().size());
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, place.at,
                                place.widget->mapToGlobal(place.at));
        // sendEvent returns only after the event is handled, so a menu run from the handler would
        // hold the test here until the timer closes it.
        QApplication::sendEvent(place.widget, &event);
        qttest::RunUntilIdle();
        EXPECT_EQ(opened, QString());
        // The bar must also still be visible, since a toolbar menu could have hidden it.
        EXPECT_FALSE(toolbar.isHidden());
    }
}

}  // namespace
