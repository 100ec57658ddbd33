#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "app/QtCatalogue.h"
#include "app/QtUiServices.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

namespace {

using Answer = fw::UiServices::Answer;
using Buttons = fw::UiServices::Buttons;
using Icon = fw::UiServices::Icon;

// Runs `look` on the modal dialog once it is up; it must close it.
template <class Dialog>
void WhenShown(const std::function<void(Dialog&)>& look) {
    QTimer::singleShot(0, [look] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            look(*dialog);
        }
    });
}

struct BoxCase {
    Buttons buttons;
    Icon icon;
    std::vector<QMessageBox::StandardButton> shown;  // the first is the default
    QMessageBox::Icon qtIcon;
    QMessageBox::StandardButton clicked;
    Answer answer;
};

TEST(QtUiServicesTest, MessageBoxShowsCaptionTextIconAndButtonsAndAnswersTheClick) {
    const std::vector<BoxCase> cases{
        {Buttons::ok,
         Icon::exclamation,
         {QMessageBox::Ok},
         QMessageBox::Warning,
         QMessageBox::Ok,
         Answer::ok},
        {Buttons::okCancel,
         Icon::information,
         {QMessageBox::Ok, QMessageBox::Cancel},
         QMessageBox::Information,
         QMessageBox::Cancel,
         Answer::cancel},
        {Buttons::yesNo,
         Icon::question,
         {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::Question,
         QMessageBox::No,
         Answer::no},
        {Buttons::yesNoCancel,
         Icon::stop,
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         QMessageBox::Critical,
         QMessageBox::Yes,
         Answer::yes},
    };
    for (const BoxCase& c : cases) {
        QtUiServices ui;
        bool looked = false;
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            looked = true;
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Tarnwell"));
            EXPECT_EQ(box.text(), QStringLiteral("無題 への変更を保存しますか?"));
            EXPECT_EQ(box.icon(), c.qtIcon);
            std::vector<QMessageBox::StandardButton> shown;
            for (QAbstractButton* button : box.buttons()) {
                shown.push_back(box.standardButton(button));
            }
            std::sort(shown.begin(), shown.end());
            std::vector<QMessageBox::StandardButton> expected = c.shown;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(box.defaultButton(), box.button(c.shown.front()));
            box.button(c.clicked)->click();
        });
        EXPECT_EQ(ui.MessageBox({"無題 への変更を保存しますか?", c.buttons, c.icon, "Tarnwell"}),
                  c.answer);
        EXPECT_TRUE(looked);
    }
}

// The texts of the dialog's file-type list, as the user sees them.
QStringList FilterTexts(const QFileDialog& dialog) {
    QStringList texts;
    if (const auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < list->count(); ++i) {
            texts << list->itemText(i);
        }
    }
    return texts;
}

TEST(QtUiServicesTest, SaveDialogTakesFilterSuffixAndOverwritePrompt) {
    QtUiServices ui;
    fw::UiServices::FileDialogRequest request;
    request.save = true;
    request.filters = {{"Grimhold Map ﾌｧｲﾙ(*.xml)", "*.xml"}, {"すべてのファイル (*.*)", "*.*"}};
    request.defaultExtension = "xml";
    request.flags = fw::UiServices::hideReadOnly | fw::UiServices::overwritePrompt;
    bool looked = false;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        looked = true;
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        // The list shows each description exactly; "*.*" matches names without a dot too.
        EXPECT_EQ(FilterTexts(dialog),
                  (QStringList{"Grimhold Map ﾌｧｲﾙ(*.xml)", "すべてのファイル (*.*)"}));
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{"Grimhold Map ﾌｧｲﾙ(*.xml) (*.xml)", "すべてのファイル (*.*) (*)"}));
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("xml"));
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_FALSE(dialog.windowTitle().isEmpty());
        dialog.reject();
    });
    EXPECT_EQ(ui.PromptFileName(request), std::nullopt);
    EXPECT_TRUE(looked);
}

TEST(QtUiServicesTest, OpenDialogTakesTitleInitialNameAndExistingFilesOnly) {
    QtUiServices ui;
    fw::UiServices::FileDialogRequest request;
    request.title = "開く";
    request.filters = {{"Tarnwell Files (*.twl)", "*.twl"}};
    request.initialName = "/tmp/地図.twl";
    request.flags = fw::UiServices::fileMustExist;
    bool looked = false;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        looked = true;
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("開く"));
        EXPECT_EQ(FilterTexts(dialog), QStringList{"Tarnwell Files (*.twl)"});
        EXPECT_EQ(dialog.directory().absolutePath(), QStringLiteral("/tmp"));
        dialog.reject();
    });
    EXPECT_EQ(ui.PromptFileName(request), std::nullopt);
    EXPECT_TRUE(looked);
}

// A typed name is one name, double quotes and all (Qt's dialog alone would read quotes as
// the marks around several names), and a ".." step in it is the kernel's (Qt alone drops it
// with the step before it, which after a link names another file): Open and Save choose the
// file of that very name. (Qt's Open dialog rewrites a typed name that names an existing
// file before it is confirmed, so only Save sees a ".." step here.)
TEST(QtUiServicesTest, ATypedNameWithDoubleQuotesIsOneName) {
    const testsupport::TempDir dir;
    // A confirmed dialog moves the current folder there; the other tests keep theirs.
    const QString folder = QDir::currentPath();
    testsupport::WriteText(dir.File("maze\".twl"), "map");
    testsupport::WriteText(dir.File("\"both\".twl"), "map");
    const std::string far = std::filesystem::canonical(dir.Path()).string() + "/far";
    std::filesystem::create_directories(far + "/deep");
    std::filesystem::create_symlink(far + "/deep", dir.Path() / "lnk");
    struct Case {
        bool save;
        const char* typed;
        std::string chosen;
    };
    const std::vector<Case> cases{
        {false, "maze\".twl", dir.File("maze\".twl")},
        {false, "\"both\".twl", dir.File("\"both\".twl")},
        {true, "a\"b", dir.File("a\"b.twl")},
        {true, "\"new\".twl", dir.File("\"new\".twl")},
        {false, "plain.twl", dir.File("plain.twl")},
        {true, "lnk/../new", far + "/new.twl"},
    };
    testsupport::WriteText(dir.File("plain.twl"), "map");
    for (const Case& c : cases) {
        QtUiServices ui;
        fw::UiServices::FileDialogRequest request;
        request.save = c.save;
        request.filters = {{"Tarnwell Files (*.twl)", "*.twl"}};
        request.defaultExtension = "twl";
        request.initialName = dir.File("x");
        request.flags = c.save ? fw::UiServices::overwritePrompt | fw::UiServices::pathMustExist
                               : fw::UiServices::fileMustExist;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(field, nullptr);
            field->setText(QString::fromUtf8(c.typed));
            // A box in its place (a file not found) is closed, and then the dialog, so that
            // the case fails instead of waiting.
            // The dialog's own timer ends with it: it fires only while the dialog is open.
            auto* guard = new QTimer(&dialog);
            guard->setSingleShot(true);
            QObject::connect(guard, &QTimer::timeout, &dialog, [&dialog] {
                if (!dialog.isVisible()) {
                    return;  // closed with a choice
                }
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ADD_FAILURE() << "a box: " << box->text().toStdString();
                    box->reject();
                }
                dialog.reject();
            });
            guard->start(0);
            QTest::keyClick(field, Qt::Key_Return);
        });
        EXPECT_EQ(ui.PromptFileName(request), std::optional<std::string>(c.chosen)) << c.typed;
    }
    QDir::setCurrent(folder);
}

TEST(QtUiServicesTest, DisplayNameIsTheFileNameWithItsExtension) {
    QtUiServices ui;
    EXPECT_EQ(ui.GetDisplayName("/home/user/地図 1.twl"), "地図 1.twl");
    EXPECT_EQ(ui.GetDisplayName("map.twl"), "map.twl");
}

TEST(QtUiServicesTest, WaitCursorNests) {
    QtUiServices ui;
    ui.BeginWaitCursor();
    ui.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.EndWaitCursor();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    ui.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A name whose folder (or, for Open, whose file) does not exist keeps the dialog open, and a
// box of the dialog's own says why, in Qt's Japanese texts; a name in a folder that exists is
// taken as it stands.
TEST(QtUiServicesTest, ANameThatIsNotThereKeepsTheDialogOpenAndSaysWhy) {
    QTranslator translator;
    ASSERT_TRUE(InstallQtCatalogue(translator));
    const testsupport::TempDir dir;
    testsupport::WriteBytes(dir.File("x.twl"), testsupport::MapBytes({}));
    const QString folderText = QStringLiteral(
        "\nディレクトリが見つかりません。\n正しいディレクトリ名が入力されているかを確認してください"
        "。");
    const QString fileText = QStringLiteral(
        "\nファイルが見つかりません。\n正しいファイル名が入力されているかを確認してください。");
    const QString missingFolder = QString::fromStdString(dir.File("無い フォルダ"));
    struct Case {
        bool save;
        QString typed;
        QString text;  // empty: the name is taken
    };
    const Case cases[] = {
        {true, missingFolder + "/地図.twl", missingFolder + folderText},
        {true, QString::fromStdString(dir.File("x.twl")) + "/y.twl",
         QString::fromStdString(dir.File("x.twl")) + folderText},
        {true, QString::fromStdString(dir.File("新しい.twl")), QString()},
        {false, QString::fromStdString(dir.File("無い.twl")), "無い.twl" + fileText},
        {false, missingFolder + "/地図.twl", "地図.twl" + fileText},
        {false, QString::fromStdString(dir.File("x.twl")), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QtUiServices ui;
        fw::UiServices::FileDialogRequest request;
        request.save = c.save;
        request.title = c.save ? "名前を付けて保存" : "開く";
        request.flags = c.save ? fw::UiServices::pathMustExist : fw::UiServices::fileMustExist;
        QString boxTitle;
        QString boxText;
        bool stayedOpen = false;
        int dialogsShown = 0;
        // Answers whatever is open: types the name into the dialog the first time, closes a
        // box, and cancels a dialog shown again. A timer does not fire inside its own
        // handler, so a box that the typed name opens is closed by a timer of its own.
        const auto closeBox = [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxTitle = box->windowTitle();
                boxText = box->text();
                box->close();
            }
        };
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            closeBox();
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            if (++dialogsShown > 1) {
                dialog->reject();
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(c.typed);
            QTimer::singleShot(0, &answer, closeBox);
            QTest::keyClick(name, Qt::Key_Return);
            stayedOpen = dialog->isVisible();
            if (stayedOpen) {
                dialog->reject();
            }
        });
        answer.start(10);
        const std::optional<std::string> chosen = ui.PromptFileName(request);
        EXPECT_EQ(boxText, c.text);
        if (c.text.isEmpty()) {
            EXPECT_EQ(chosen, c.typed.toStdString());
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(dialogsShown, 1);
            EXPECT_EQ(boxTitle, QString::fromStdString(request.title));
            EXPECT_EQ(chosen, std::nullopt);
        }
    }
    QCoreApplication::removeTranslator(&translator);
}

// While a box or a dialog waits for the user the pointer is the normal one; the wait cursor
// of the work that opened it comes back after it.
TEST(QtUiServicesTest, BoxesAndDialogsShowTheNormalPointer) {
    struct Case {
        const char* what;
        std::function<void(QtUiServices&)> open;
    };
    const Case cases[] = {
        {"message box",
         [](QtUiServices& ui) {
             ui.MessageBox(
                 {"予期しないファイル形式です。", Buttons::ok, Icon::exclamation, "Tarnwell"});
         }},
        {"open dialog",
         [](QtUiServices& ui) {
             fw::UiServices::FileDialogRequest request;
             request.flags = fw::UiServices::fileMustExist;
             ui.PromptFileName(request);
         }},
        {"save dialog",
         [](QtUiServices& ui) {
             fw::UiServices::FileDialogRequest request;
             request.save = true;
             request.flags = fw::UiServices::pathMustExist;
             ui.PromptFileName(request);
         }},
    };
    for (const Case& c : cases) {
        for (const int waits : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << c.what << ", wait cursors " << waits);
            QtUiServices ui;
            for (int i = 0; i < waits; ++i) {
                ui.BeginWaitCursor();
            }
            bool looked = false;
            WhenShown<QDialog>([&](QDialog& dialog) {
                looked = true;
                EXPECT_EQ(QApplication::overrideCursor(), nullptr);
                dialog.reject();
            });
            c.open(ui);
            EXPECT_TRUE(looked);
            for (int i = 0; i < waits; ++i) {
                ASSERT_NE(QApplication::overrideCursor(), nullptr);
                EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
                ui.EndWaitCursor();
            }
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
    }
}

}  // namespace

namespace {

TEST(QtCatalogueTest, QtsOwnButtonsReadJapanese) {
    QTranslator translator;
    ASSERT_TRUE(InstallQtCatalogue(translator));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().contains(QStringLiteral("キャンセル")));
    QCoreApplication::removeTranslator(&translator);
}

}  // namespace
