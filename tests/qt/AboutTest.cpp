/*
 * Sends the About command to a started application, records what the modal box shows, and tries
 * the ways of closing it. OpenAndClose arms a callback first, because the command returns only
 * once the box has closed; the callback runs inside the box's own event loop, fills a SeenBox and
 * then calls the closer that the test supplied. The tests judge that copy afterwards, when the box
 * is no longer up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "QtTestSupport.h"
#include "framework/StandardIds.h"

namespace {

using qttest::StartedApp;

struct SeenBox {
    QString caption;
    QStringList texts;
    QString defaultButton;
    bool hasIcon = false;
    QPoint centre;
};

// Opens the About box from the Help command, looks at it once it is up, and closes it with
// `close`.
SeenBox OpenAndClose(StartedApp& started, const std::function<void(QDialog&)>& close) {
    SeenBox seen;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // With no dialog up there is nothing to close; looked then stays false and the expectation
        // after the command reports it.
        if (box == nullptr) {
            return;
        }
        looked = true;
        seen.caption = box->windowTitle();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // A label with a picture counts as the icon, so texts holds only the other labels, in
            // the order Qt finds them.
            if (!label->pixmap().isNull()) {
                seen.hasIcon = true;
            } else {
                seen.texts << label->text();
            }
        }
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->isDefault()) {
                seen.defaultButton = button->text();
            }
        }
        seen.centre = box->frameGeometry().center();
        close(*box);
    });
    started.Frame().SendCommand(ID_APP_ABOUT);
    EXPECT_TRUE(looked);
    return seen;
}

TEST(AboutTest, ShowsNameVersionAndIconCentredOverTheMainWindow) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    const SeenBox seen = OpenAndClose(started, [](QDialog& box) { box.accept(); });
    EXPECT_EQ(seen.caption, QStringLiteral("バージョン情報 Tarnwell"));
    ASSERT_EQ(seen.texts.size(), 2);
    EXPECT_EQ(seen.texts[0], QStringLiteral("Tarnwell Version 1.0"));
    EXPECT_FALSE(seen.texts[1].isEmpty());
    EXPECT_TRUE(seen.hasIcon);
    EXPECT_EQ(seen.defaultButton, QStringLiteral("OK"));
    const QPoint frameCentre = started.Frame().frameGeometry().center();
    // Both centres are whole pixels, so rounding may part them: one pixel off each way adds up to
    // 2 and passes, two and one make 3 and fail.
    EXPECT_LE((seen.centre - frameCentre).manhattanLength(), 2);
}

TEST(AboutTest, ClosesByEscapeOkAndTheCloseBox) {
    const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> closers{
        {"Escape", [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"Enter", [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"OK",
         [](QDialog& box) { QTest::mouseClick(box.findChild<QPushButton*>(), Qt::LeftButton); }},
        {"close box", [](QDialog& box) { box.close(); }},
    };
    for (const auto& [name, close] : closers) {
        StartedApp started;
        ASSERT_TRUE(started.Started());
        OpenAndClose(started, close);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name;
    }
}

}  // namespace
