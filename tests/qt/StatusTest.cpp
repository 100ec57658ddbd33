/*
 * Checks what the status bar and toolbar of a started app show: prompts for highlighted menu items
 * and hovered buttons, tooltips, and the indicator panes. Tables of command ids and expected texts
 * are driven through popups and mouse events. The message pane shows a prompt while an item is
 * highlighted or a button hovered, nothing while a popup is open without a highlight, and the
 * ready text otherwise. Each table row brings the pane back to the ready text before the next one
 * starts.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "QtTestSupport.h"
#include "framework/StandardIds.h"
#include "framework/qt/StatusPaneCmdUI.h"
#include "res/Resource.h"
#include "res/StringTable.h"

namespace {

using qttest::StartedApp;

const QString kReady = QStringLiteral("レディ");

TEST(StatusTest, StartsUntitledAndReady) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    EXPECT_EQ(started.Frame().windowTitle(), QStringLiteral("Tarnwell - 無題"));
    EXPECT_EQ(started.Frame().GetMessagePaneText(), kReady);
    EXPECT_EQ(started.Frame().toolBarArea(&started.Frame().GetToolBar()), Qt::TopToolBarArea);
    EXPECT_FALSE(started.Frame().GetStatusBar().isSizeGripEnabled());
}

struct PromptCase {
    int popup;
    unsigned id;
    const char* prompt;
};

// The first number is the popup's position as qttest::Popup takes it. In the ID_APP_EXIT row the
// doubled backslash is a single character in the string, so the pane must show it and the word
// after it as plain text.
const std::vector<PromptCase> kMenuPrompts{
    {0, ID_FILE_NEW, "新規にファイルを作成"},
    {0, ID_FILE_SAVE_AS, "作業中のファイルを新しい名前で保存"},
    {0, ID_FILE_EXPORT_XML, "Grimholdで使えるxml形式に書き出す"},
    {0, ID_APP_EXIT, "アプリケーションを終了し、ファイルの保存を指示\\終了"},
    {2, ID_VIEW_TOOLBAR, "ツール バーの 表示/非表示"},
    {2, ID_VIEW_STATUS_BAR, "ステータス バーの 表示/非表示"},
    {3, ID_APP_ABOUT, "プログラム情報、バージョン、著作権を表示します。"},
};

TEST(StatusTest, HighlightedMenuItemShowsItsPromptUntilTheMenuCloses) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    for (const PromptCase& c : kMenuPrompts) {
        QMenu* menu = qttest::Popup(started.Frame(), c.popup);
        qttest::OpenPopup(*menu);
        menu->setActiveAction(qttest::MenuAction(started.Frame(), c.id));
        EXPECT_EQ(started.Frame().GetMessagePaneText(), QString::fromUtf8(c.prompt)) << c.id;
        // Several rows use the same popup, so each closes it before the next opens it again.
        menu->hide();
        EXPECT_EQ(started.Frame().GetMessagePaneText(), kReady) << c.id;
    }
}

struct ButtonCase {
    unsigned id;
    const char* prompt;
    const char* tooltip;
};

// Cut, copy and paste are disabled in a freshly started app, so their rows cover the disabled
// buttons.
const std::vector<ButtonCase> kButtons{
    {ID_FILE_NEW, "新規にファイルを作成", "新規ファイル"},
    {ID_FILE_OPEN, "既存のファイルを開く", "開く"},
    {ID_FILE_SAVE, "作業中のファイルを上書きして保存", "保存"},
    {ID_FILE_EXPORT_XML, "Grimholdで使えるxml形式に書き出す", "xml書き出し"},
    {ID_EDIT_CUT, "選択範囲を切り取ってクリップボードに保存", "切り取り"},
    {ID_EDIT_COPY, "選択範囲をコピーしてクリップボードに保存", "保存"},
    {ID_EDIT_PASTE, "クリップボードの内容を貼り付け", "貼り付け"},
    {ID_APP_ABOUT, "プログラム情報、バージョン、著作権を表示します。", "バージョン情報"},
};

TEST(StatusTest, ToolbarButtonsInOrderWithPromptsAndTooltipsAlsoWhenDisabled) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    qttest::RunUntilIdle();
    std::vector<unsigned> order;
    for (QAction* action : started.Frame().GetToolBar().actions()) {
        // A separator carries no command, so 0 marks its place: the expected list has four file
        // buttons, 0, three edit buttons, 0 and the about button.
        order.push_back(action->isSeparator() ? 0U : qttest::CommandIdOf(*action));
    }
    EXPECT_EQ(order,
              (std::vector<unsigned>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_EXPORT_XML, 0,
                                     ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_APP_ABOUT}));
    // Moves are sent to the window, not to a button, so Qt itself finds the widget under the
    // pointer. Positions are therefore mapped to the frame first.
    QWindow* window = started.Frame().windowHandle();
    const QPoint away = qttest::ClientToWindow(started.View(), QPoint(200, 200));
    for (const ButtonCase& c : kButtons) {
        QToolButton* button = qttest::ToolbarButton(started.Frame(), c.id);
        ASSERT_NE(button, nullptr);
        const QPoint centre = button->mapTo(&started.Frame(), button->rect().center());
        QTest::mouseMove(window, centre);
        EXPECT_EQ(started.Frame().GetMessagePaneText(), QString::fromUtf8(c.prompt)) << c.id;

        // Sending the help event directly asks for the tooltip at once, without waiting for the
        // hover delay.
        QHelpEvent help(QEvent::ToolTip, button->rect().center(),
                        button->mapToGlobal(button->rect().center()));
        QApplication::sendEvent(button, &help);
        EXPECT_TRUE(QToolTip::isVisible()) << c.id;
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.tooltip)) << c.id;
        QToolTip::hideText();

        QTest::mouseMove(window, away);
        EXPECT_EQ(started.Frame().GetMessagePaneText(), kReady) << c.id;
    }
}

TEST(StatusTest, IndicatorPanesShowTheirTextOnlyWhileEnabled) {
    QLabel pane;
    fw::StatusPaneCmdUI on(ID_INDICATOR_CAPS, pane, "CAP");
    on.Enable(true);
    EXPECT_EQ(pane.text(), QStringLiteral("CAP"));
    // Uses the same label, which still holds CAP from the step above, so the empty text shows that
    // disabling clears the pane and does not just leave it alone.
    fw::StatusPaneCmdUI off(ID_INDICATOR_CAPS, pane, "CAP");
    off.Enable(false);
    EXPECT_EQ(pane.text(), QString());
}

// Off X11 no lock reads as on, so the three panes stay blank; they exist, in order, each
// as wide as its text and a little more.
TEST(StatusTest, IndicatorPanesAfterTheMessagePane) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    qttest::RunUntilIdle();
    QList<QLabel*> panes =
        started.Frame().GetStatusBar().findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panes.size(), 4);
    EXPECT_EQ(panes[0]->text(), kReady);
    // Pane 0 is the message pane, so pane i matches text i - 1: pane 1 is CAP and pane 3 is SCRL.
    const std::vector<QString> texts{"CAP", "NUM", "SCRL"};
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(panes[i]->text(), QString()) << i;
        // The pane is blank here, so its width has to come from the indicator's text: a text 25
        // pixels wide in the pane's font needs a pane of 31.
        EXPECT_EQ(
            panes[i]->width(),
            panes[i]->fontMetrics().horizontalAdvance(texts[static_cast<std::size_t>(i - 1)]) + 6)
            << i;
        // The list gives the order of the child objects; the x positions show that they also stand
        // in that order on the screen.
        EXPECT_LT(panes[i - 1]->x(), panes[i]->x());
    }
}

}  // namespace

namespace {

// While a popup is open the message pane is empty unless an item is highlighted: when the
// popup opens, and when the pointer moves from an item onto a separator.
TEST(StatusTest, OpenPopupWithNothingHighlightedShowsNothing) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    struct Case {
        int popup;
        unsigned item;  // highlighted first, then the pointer moves on to the separator after it
    };
    const Case cases[] = {{0, ID_FILE_EXPORT_XML}, {0, ID_FILE_MRU_FILE1}, {1, ID_EDIT_UNDO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QMenu* menu = qttest::Popup(started.Frame(), c.popup);
        qttest::OpenPopup(*menu);
        EXPECT_EQ(started.Frame().GetMessagePaneText(), QString());
        QAction* item = qttest::MenuAction(started.Frame(), c.item);
        ASSERT_NE(item, nullptr);
        const QList<QAction*> actions = menu->actions();
        const qsizetype at = actions.indexOf(item);
        // Evaluated left to right: indexOf gives -1 for an action not in this menu, and the size
        // check keeps at + 1 inside the list before it is read.
        ASSERT_TRUE(at >= 0 && at + 1 < actions.size() && actions.at(at + 1)->isSeparator());
        // The pointer on the item, then on the separator below it.
        for (QAction* under : {item, actions.at(at + 1)}) {
            QMouseEvent move(QEvent::MouseMove, menu->actionGeometry(under).center(),
                             menu->mapToGlobal(menu->actionGeometry(under).center()), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(menu, &move);
            // Disabled items too (元に戻す, the grayed recent-file placeholder) are
            // highlighted and show their prompts.
            const QString prompt =
                under == item ? QString::fromStdString(res::Prompt(c.item)) : QString();
            // On the separator the pane must be empty, neither keeping the item's prompt nor
            // showing the ready text, which returns only when the menu closes.
            EXPECT_EQ(started.Frame().GetMessagePaneText(), prompt);
        }
        menu->hide();
        EXPECT_EQ(started.Frame().GetMessagePaneText(), kReady);
    }
}

}  // namespace
