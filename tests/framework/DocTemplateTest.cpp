/*
 * Checks how a single-document template creates, reuses and discards its document and frame, and
 * how commands travel from the frame to the document and the application. Scripted documents, a
 * recording frame and scripted user answers take the place of real files and windows. Most tests
 * first create a document through the template, then provoke a question, a failure or a command,
 * and compare the message boxes, titles, flags and frame updates that result. What a failed open
 * leaves behind depends on whether a document existed before and whether the read had already
 * changed it.
 */
#include "framework/DocTemplate.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/Document.h"
#include "framework/RecentFileList.h"
#include "framework/StandardIds.h"
#include "support/FakeFrame.h"
#include "support/FakeUiServices.h"
#include "support/TestApp.h"

namespace {

using fw::UiServices;
using testsupport::FakeFrame;
using testsupport::FakeUiServices;
using testsupport::OpenScript;
using testsupport::ScriptedDocument;
using testsupport::TestApp;

// The texts are compared whole, so wording, spaces and punctuation must match what the program
// shows. They ask whether to save changes to the untitled document, report an invalid path, and
// report that an empty document could not be created.
constexpr const char* kAskUntitled = "無題 への変更を保存しますか?";
constexpr const char* kBadPath = "/maps/a.twl には無効なパスが含まれています。";
constexpr const char* kCreateFailed = "空のドキュメントの作成に失敗しました。";

class DocTemplateTest : public testing::Test {
  protected:
    // The template is added in the constructor body because script, declared after app, must exist
    // before the factory is given it.
    DocTemplateTest() { app.AddTemplate(ScriptedDocument::Factory(script)); }

    fw::SingleDocTemplate& Template() { return *app.GetDocTemplate(); }
    // No path means a new document; the second argument reaches the frame as makeVisible.
    fw::Document* New() { return Template().OpenDocumentFile(std::nullopt, true); }

    // Declared before app, which is constructed with it and is destroyed before it.
    FakeUiServices ui;
    TestApp app{ui};
    OpenScript script;
};

TEST_F(DocTemplateTest, TheTemplateStringGivesSevenFields) {
    const std::array<std::string, 7> expected{
        "Tarnwell",         "", "Tarnwell", "Tarnwell Files (*.twl)", ".twl", "Tarnwell.Document",
        "Tarnwell.Document"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Template().GetDocString(static_cast<fw::SingleDocTemplate::DocStringIndex>(i)),
                  expected[static_cast<std::size_t>(i)])
            << i;
    }
    // The template string is split at line breaks. This one has two fields, so docName, the
    // second, is found, and a field past the end reads as empty instead of failing.
    const fw::SingleDocTemplate shortOne(1, "Title\ndoc", {}, {});
    EXPECT_EQ(shortOne.GetDocString(fw::SingleDocTemplate::docName), "doc");
    EXPECT_EQ(shortOne.GetDocString(fw::SingleDocTemplate::filterExt), "");
}

// The first New builds both objects and makes the frame the main window. The caption joins the
// application name and the document title, and each New sends the frame one more initial update.
TEST_F(DocTemplateTest, FirstNewCreatesDocumentAndFrameThatBecomesTheMainWindow) {
    fw::Document* doc = New();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocTemplate(), &Template());
    EXPECT_EQ(doc->GetApp(), &app);
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_EQ(app.GetMainWnd(), Template().GetFrame());
    FakeFrame& frame = *app.Frame();
    ASSERT_EQ(frame.m_initialUpdates.size(), 1U);
    EXPECT_EQ(frame.m_initialUpdates[0].document, doc);
    EXPECT_TRUE(frame.m_initialUpdates[0].makeVisible);
    EXPECT_EQ(doc->GetTitle(), "無題");
    EXPECT_EQ(frame.m_caption, "Tarnwell - 無題");
    EXPECT_TRUE(ui.m_boxes.empty());

    // Later News reuse both.
    EXPECT_EQ(New(), doc);
    EXPECT_EQ(app.Frame(), &frame);
    EXPECT_EQ(frame.m_initialUpdates.size(), 2U);
}

// The first pair makes a document but no frame, the second no document at all. Both must end
// alike, with one error box and nothing kept, so the document already made in the first pair has
// to be dropped again.
TEST(DocTemplate, AFrameOrDocumentThatCannotBeMadeIsReportedAndLeavesNoMainWindow) {
    const std::vector<
        std::pair<fw::SingleDocTemplate::DocumentFactory, fw::SingleDocTemplate::FrameFactory>>
        broken{
            {[] { return std::make_unique<testsupport::EmptyDocument>(); },
             [](fw::SingleDocTemplate&, fw::Document&) { return std::unique_ptr<fw::Frame>(); }},
            {[] { return std::unique_ptr<fw::Document>(); }, FakeFrame::Factory()},
        };
    for (const auto& [makeDocument, makeFrame] : broken) {
        FakeUiServices ui;
        TestApp app(ui);
        app.AddTemplate(makeDocument, makeFrame);
        EXPECT_EQ(app.GetDocTemplate()->OpenDocumentFile(std::nullopt, true), nullptr);
        EXPECT_EQ(app.GetMainWnd(), nullptr);
        EXPECT_EQ(app.Document(), nullptr);
        ASSERT_EQ(ui.m_boxes.size(), 1U);
        EXPECT_EQ(ui.m_boxes[0].text, kCreateFailed);
        EXPECT_EQ(ui.m_boxes[0].buttons, UiServices::Buttons::ok);
        EXPECT_EQ(ui.m_boxes[0].icon, UiServices::Icon::exclamation);
        EXPECT_EQ(ui.m_boxes[0].caption, "Tarnwell");
    }
}

struct AskCase {
    UiServices::Answer answer;
    bool newDocument;  // whether the New went ahead
    std::vector<std::string> boxes;
};

// Cancel and a save that does not happen both stop the New and keep the modified flag; No lets it
// go ahead, which clears the flag.
TEST_F(DocTemplateTest, NewOnAModifiedDocumentAsksFirst) {
    const AskCase cases[] = {
        {UiServices::Answer::cancel, false, {kAskUntitled}},
        {UiServices::Answer::no, true, {kAskUntitled}},
        // The Save As dialog of the new map is cancelled, which abandons the New.
        {UiServices::Answer::yes, false, {kAskUntitled}},
    };
    fw::Document* doc = New();
    ASSERT_NE(doc, nullptr);
    for (const auto& c : cases) {
        ui.m_boxes.clear();
        doc->SetModifiedFlag(true);
        // Counted afresh in each round, since the frame lives through all three and a New that
        // goes ahead adds exactly one update.
        const std::size_t updates = app.Frame()->m_initialUpdates.size();
        ui.m_boxAnswers = {c.answer};

        EXPECT_EQ(New(), c.newDocument ? doc : nullptr);
        ASSERT_EQ(ui.BoxTexts(), c.boxes);
        EXPECT_EQ(ui.m_boxes[0].buttons, UiServices::Buttons::yesNoCancel);
        EXPECT_EQ(ui.m_boxes[0].icon, UiServices::Icon::question);
        EXPECT_EQ(doc->IsModified(), !c.newDocument);
        EXPECT_EQ(app.Frame()->m_initialUpdates.size(), updates + (c.newDocument ? 1 : 0));
    }
}

// The file name without its folder comes before the title, and an empty title falls back to the
// untitled name. No answer is scripted here, and SaveModified then returns false, which tells the
// caller not to go on.
TEST_F(DocTemplateTest, ThePromptNamesTheFileOrTheTitle) {
    fw::Document* doc = New();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(true);
    doc->SetTitle("");
    EXPECT_FALSE(doc->SaveModified());
    doc->SetTitle("Level 3");
    EXPECT_FALSE(doc->SaveModified());
    doc->SetPathName("/maps/迷路 1.twl", false);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(ui.BoxTexts(),
              (std::vector<std::string>{kAskUntitled, "Level 3 への変更を保存しますか?",
                                        "迷路 1.twl への変更を保存しますか?"}));
    doc->SetModifiedFlag(false);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(ui.m_boxes.size(), 3U) << "an unmodified document is not asked about";
}

// Nothing existed before this open, so there is no earlier state to return to: the frame and
// document built for it are taken down again and the main window is cleared.
TEST(DocTemplate, AFailedFirstOpenClosesFrameAndDocument) {
    FakeUiServices ui;
    TestApp app(ui);
    OpenScript script;
    script.succeed = false;
    bool frameDestroyed = false;
    app.AddTemplate(ScriptedDocument::Factory(script),
                    [&](fw::SingleDocTemplate& t, fw::Document& d) -> std::unique_ptr<fw::Frame> {
                        // A hook on the frame's destruction, because a null main window alone
                        // would not prove that the frame is gone.
                        auto frame = std::make_unique<FakeFrame>(t.GetApp(), &d);
                        frame->m_onDestroy = [&] { frameDestroyed = true; };
                        return frame;
                    });

    EXPECT_EQ(app.GetDocTemplate()->OpenDocumentFile("/maps/missing.twl", true), nullptr);
    EXPECT_EQ(script.opened, std::vector<std::string>{"/maps/missing.twl"});
    EXPECT_TRUE(frameDestroyed);
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    EXPECT_EQ(app.Document(), nullptr);
    EXPECT_TRUE(ui.m_boxes.empty()) << "the scripted document reports nothing itself";
}

// The question about unsaved changes comes first and is answered with No; only then does the open
// fail, before the content was touched. The old document therefore stays, still modified and under
// its old title, and the frame gets no further update.
TEST(DocTemplate, AFileThatCannotBeOpenedLeavesTheDocumentAsItWas) {
    FakeUiServices baseUi;
    TestApp baseApp(baseUi);
    baseApp.AddTemplate([] { return std::make_unique<testsupport::EmptyDocument>(); });
    fw::Document* doc = baseApp.GetDocTemplate()->OpenDocumentFile(std::nullopt, true);
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(true);
    baseUi.m_boxAnswers = {UiServices::Answer::no};

    EXPECT_EQ(baseApp.GetDocTemplate()->OpenDocumentFile("/maps/a.twl", true), nullptr);
    ASSERT_EQ(baseUi.BoxTexts(), (std::vector<std::string>{kAskUntitled, kBadPath}));
    EXPECT_EQ(baseUi.m_boxes[1].icon, UiServices::Icon::exclamation);
    EXPECT_TRUE(doc->IsModified()) << "the flag is restored";
    EXPECT_EQ(doc->GetTitle(), "無題");
    EXPECT_EQ(baseApp.Frame()->m_initialUpdates.size(), 1U);
    EXPECT_GE(baseUi.m_waitBegins, 1);
    // Each wait cursor begun must also be ended when the open fails, which brings the depth back
    // to 0.
    EXPECT_EQ(baseUi.m_waitDepth, 0);
}

TEST_F(DocTemplateTest, ASuccessfulOpenTakesPathTitleAndRecentEntry) {
    // Loads the recent-file list with room for four entries before the open, so that the new path
    // has a list to enter; index 0 is the newest entry.
    app.LoadStdProfileSettings(4);
    fw::Document* doc = Template().OpenDocumentFile("/maps/迷路.twl", true);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), "/maps/迷路.twl");
    EXPECT_EQ(doc->GetTitle(), "迷路.twl");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ((*app.GetRecentFileList())[0], "/maps/迷路.twl");
    EXPECT_EQ(app.Frame()->m_caption, "Tarnwell - 迷路.twl");
    EXPECT_EQ(app.Frame()->m_initialUpdates.size(), 1U);
}

// Here the failing read marks the document as modified, so the old content can no longer be relied
// on. The template turns it into an untitled, unmodified document instead of restoring good.twl,
// and the frame is left at its one initial update.
TEST_F(DocTemplateTest, AReadThatFailedHalfwayLeavesANewUntitledMap) {
    ASSERT_NE(Template().OpenDocumentFile("/maps/good.twl", true), nullptr);
    script.succeed = false;
    script.modifyOnFailure = true;
    // Fetched beforehand because the failed open returns null, while the same document object
    // lives on.
    fw::Document* doc = app.Document();

    EXPECT_EQ(Template().OpenDocumentFile("/maps/short.twl", true), nullptr);
    EXPECT_EQ(doc->GetTitle(), "無題");
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(app.Frame()->m_caption, "Tarnwell - 無題");
    EXPECT_EQ(app.Frame()->m_initialUpdates.size(), 1U);
}

// With no path yet, Save has to ask for a name just as Save As does, which makes two dialogs.
// Close raises no question, as the document is unmodified, and goes on to the frame as a close
// request.
TEST_F(DocTemplateTest, TheDocumentAnswersSaveSaveAsAndClose) {
    ASSERT_NE(New(), nullptr);
    FakeFrame& frame = *app.Frame();
    frame.SendCommand(ID_FILE_SAVE);
    frame.SendCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(ui.m_dialogs.size(), 2U) << "a new map is saved as a name asked for";
    EXPECT_TRUE(ui.m_boxes.empty());
    EXPECT_EQ(frame.m_closeRequests, 0);
    frame.SendCommand(ID_FILE_CLOSE);
    EXPECT_EQ(frame.m_closeRequests, 1);
}

// Answers New itself, so that the route decides between it and the application.
class NewAnsweringDocument : public testsupport::EmptyDocument {
  public:
    bool OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) override {
        // Run and probe are both claimed but only a run is counted, so looking for a handler does
        // not distort the count. An update goes on to the base class.
        if (id == ID_FILE_NEW && kind != fw::CmdMsg::update) {
            m_runs += kind == fw::CmdMsg::run ? 1 : 0;
            return true;
        }
        return Document::OnCmdMsg(id, kind, ui);
    }
    int m_runs = 0;
};

TEST(CommandRoute, TheDocumentComesBeforeTheApplication) {
    FakeUiServices ui;
    TestApp app(ui);
    app.AddTemplate([] { return std::make_unique<NewAnsweringDocument>(); });
    ASSERT_NE(app.GetDocTemplate()->OpenDocumentFile(std::nullopt, true), nullptr);
    FakeFrame& frame = *app.Frame();
    // The cast holds because the factory registered above creates this type and no other.
    auto& doc = static_cast<NewAnsweringDocument&>(*app.Document());

    frame.SendCommand(ID_FILE_NEW);
    EXPECT_EQ(doc.m_runs, 1);
    EXPECT_EQ(frame.m_initialUpdates.size(), 1U) << "the application's New did not run";

    frame.SendCommand(ID_FILE_OPEN);  // only the application answers it
    EXPECT_EQ(ui.m_dialogs.size(), 1U);

    bool frameRan = false;
    frame.m_handlers[ID_VIEW_TOOLBAR] = [&] { frameRan = true; };
    // The route names the frame alone, so whatever the document answers must be passed on by the
    // frame. Save succeeds that way, the toolbar command is taken by the frame's own handler, and
    // Copy finds nobody.
    const std::array<fw::CmdTarget*, 1> route{&frame};
    EXPECT_TRUE(fw::ExecuteCommand(route, ID_VIEW_TOOLBAR));
    EXPECT_TRUE(frameRan);
    EXPECT_FALSE(fw::ExecuteCommand(route, ID_EDIT_COPY)) << "nothing answers Copy";
    EXPECT_TRUE(fw::ExecuteCommand(route, ID_FILE_SAVE));
}

}  // namespace
