/*
 * Drives the XML export as a user command, from the main window through the file dialog to the
 * written file or the message box. The fake services answer the dialog from m_dialogAnswers and
 * record each dialog and box, so a test queues a path, runs the command and then reads what was
 * asked and shown. The tests cover a cancel, a good path, a bad path and failing system calls. The
 * last test skips the command and asks the document directly for the cause of a failure. Export
 * must leave the document's flag, path and title alone throughout.
 */
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "framework/DocTemplate.h"
#include "model/CTarnwellDoc.h"
#include "res/Resource.h"
#include "support/FakeFrame.h"
#include "support/FakeUiServices.h"
#include "support/SyscallFilter.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace {

using fw::UiServices;
using testsupport::FakeUiServices;
using testsupport::TempDir;
using testsupport::TestApp;

// The order of the members matters: app is built from ui, so ui has to be declared before it. doc
// is a plain pointer to the document that app reports as its current one, and the fixture never
// deletes it.
class ExportCommandTest : public testing::Test {
  protected:
    // The template has to be added before it can open a document, and its factory makes a
    // CTarnwellDoc, which is what makes the static_cast valid. The flag is set here so that
    // ExpectDocumentUntouched can notice an export that clears it.
    ExportCommandTest() {
        app.AddTemplate([] { return std::make_unique<CTarnwellDoc>(); });
        app.GetDocTemplate()->OpenDocumentFile(std::nullopt, true);
        doc = static_cast<CTarnwellDoc*>(app.Document());
        doc->m_map[CellIndex(1, 1)] = true;
        doc->SetModifiedFlag(true);
    }

    // Sends the command as the menu, key or button does: update step first.
    bool Export() {
        const std::array<fw::CmdTarget*, 1> route{app.GetMainWnd()};
        return fw::ExecuteCommand(route, ID_FILE_EXPORT_XML);
    }

    // Holds only for the state the constructor leaves: modified, without a path and still under
    // the title of an untitled document.
    void ExpectDocumentUntouched() {
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->GetPathName(), "");
        EXPECT_EQ(doc->GetTitle(), "無題");
    }

    TempDir dir;
    FakeUiServices ui;
    TestApp app{ui};
    CTarnwellDoc* doc = nullptr;
};

TEST_F(ExportCommandTest, AsksForAnXmlFileAndCancelWritesNothing) {
    // No answer is queued, which the fake dialog takes as a cancel. The command still counts as
    // handled, so Export gives true.
    ASSERT_TRUE(Export());
    ASSERT_EQ(ui.m_dialogs.size(), 1U);
    const auto& request = ui.m_dialogs[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "");
    ASSERT_EQ(request.filters.size(), 1U);
    EXPECT_EQ(request.filters[0].description, "Grimhold Map ﾌｧｲﾙ(*.xml)");
    EXPECT_EQ(request.filters[0].pattern, "*.xml");
    EXPECT_EQ(request.defaultExtension, "xml");
    EXPECT_EQ(request.initialName, "");
    EXPECT_EQ(request.flags, UiServices::hideReadOnly | UiServices::overwritePrompt);
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_TRUE(ui.m_boxes.empty());
    ExpectDocumentUntouched();
}

TEST_F(ExportCommandTest, OkWritesTheChosenFile) {
    const std::string path = dir.File("レベル 1.xml");
    ui.m_dialogAnswers = {path};
    ASSERT_TRUE(Export());
    EXPECT_EQ(testsupport::ReadText(path), doc->FormatXml());
    EXPECT_TRUE(ui.m_boxes.empty());
    ExpectDocumentUntouched();
}

TEST_F(ExportCommandTest, AFailureShowsTheFileErrorWithTheFullPath) {
    // The folder in this path is never created, so the file cannot be opened.
    const std::string path = dir.File("無い/map.xml");
    ui.m_dialogAnswers = {path};
    // True says that the command was carried out, not that a file was written; the failure shows
    // only in the message box.
    ASSERT_TRUE(Export());
    ASSERT_EQ(ui.m_boxes.size(), 1U);
    EXPECT_EQ(ui.m_boxes[0].text, path + " には無効なパスが含まれています。");
    EXPECT_EQ(ui.m_boxes[0].buttons, UiServices::Buttons::ok);
    EXPECT_EQ(ui.m_boxes[0].icon, UiServices::Icon::exclamation);
    EXPECT_EQ(ui.m_boxes[0].caption, "Tarnwell");
    EXPECT_TRUE(dir.Entries().empty());
    ExpectDocumentUntouched();
}

// The export's sync before its rename fails, or its close does: the message of the cause,
// and the earlier export stays as it was, with no temporary file beside it.
TEST_F(ExportCommandTest, ASyncOrCloseThatFailsKeepsTheEarlierExport) {
    const std::string path = dir.File("レベル 1.xml");
    const std::string hardware =
        path + " へのアクセス中にハードウェア I/O エラーが報告されました。";
    const std::string full = path + " へのアクセス中にディスクがいっぱいになりました。";
    struct Case {
        std::vector<testsupport::SyscallFilter::Rule> faults;
        std::string text;
    };
    // The sync cases fail both fsync and fdatasync, so the outcome does not depend on which of
    // them the export calls.
    const std::vector<Case> cases{
        {{{SYS_fsync, EIO}, {SYS_fdatasync, EIO}}, hardware},
        {{{SYS_fsync, ENOSPC}, {SYS_fdatasync, ENOSPC}}, full},
        {{{SYS_close, EIO}}, hardware},
    };
    // Differs from the child's own results 0 to 3, so a missing filter leads to a skip and not to
    // a failure.
    constexpr int kNoFilter = 77;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        testsupport::WriteText(path, "the earlier export");
        ui.m_dialogAnswers = {path};
        // The filter would go on failing calls for the rest of the process, so it is installed in
        // a child. The boxes are recorded there too, which is why the child compares the text
        // itself and reports by number: 1 for a command not handled, 2 for a wrong count of boxes,
        // 3 for a wrong text.
        const int status = testsupport::RunInChild(
            [&] {
                if (!testsupport::SyscallFilter(cases[i].faults).Install()) {
                    return kNoFilter;
                }
                if (!Export()) {
                    return 1;
                }
                if (ui.m_boxes.size() != 1) {
                    return 2;
                }
                return ui.m_boxes[0].text == cases[i].text ? 0 : 3;
            },
            false);
        if (status == kNoFilter) {
            GTEST_SKIP() << "no system call filter here";
        }
        EXPECT_EQ(status, 0) << i;
        // The file and the folder are read from the parent, where no filter makes calls fail.
        EXPECT_EQ(testsupport::ReadText(path), "the earlier export") << i;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"レベル 1.xml"}) << i;
    }
}

TEST_F(ExportCommandTest, ExportXmlReportingTellsTheCause) {
    // An empty result means success; a value carries the cause. A missing folder gives badPath,
    // while a path that is itself a folder gives accessDenied.
    EXPECT_FALSE(doc->ExportXmlReporting(dir.File("ok.xml")).has_value());
    const auto missing = doc->ExportXmlReporting(dir.File("none/x.xml"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->GetCause(), fw::FileException::badPath);
    const auto folder = doc->ExportXmlReporting(dir.Path().string());
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->GetCause(), fw::FileException::accessDenied);
}

}  // namespace
