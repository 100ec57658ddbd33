#include "framework/Document.h"

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "framework/ArchiveException.h"
#include "framework/Exception.h"
#include "framework/FileException.h"
#include "framework/StandardIds.h"

namespace {

class CountingDocument : public fw::Document {
  public:
    void Serialize(fw::Archive&) override {}
    void DeleteContents() override { ++deleted; }
    int deleted = 0;
};

TEST(Document, ModifiedFlagDefaultsToSet) {
    CountingDocument doc;
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.IsModified());
}

TEST(Document, NewDocumentDeletesContentsAndClearsTheFlag) {
    CountingDocument doc;
    doc.SetTitle("maze.twl");
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.deleted, 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().empty());
}

TEST(Document, SaveLoadMessageIsTheTextOfTheOneReport) {
    using fw::ArchiveException;
    using fw::FileException;
    const std::string path = "/maps/迷路.twl";
    const std::optional<std::string> format = "予期しないファイル形式です。";
    const std::optional<std::string> failedToOpen = "ドキュメントを開くことに失敗しました。";
    struct Case {
        std::exception_ptr error;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {std::make_exception_ptr(fw::UserException()), std::nullopt},
        {std::make_exception_ptr(ArchiveException(ArchiveException::endOfFile, path)), format},
        {std::make_exception_ptr(ArchiveException(ArchiveException::badIndex, path)), format},
        {std::make_exception_ptr(ArchiveException(ArchiveException::badClass, path)), format},
        {std::make_exception_ptr(ArchiveException(ArchiveException::badSchema, path)), format},
        {std::make_exception_ptr(ArchiveException(ArchiveException::readOnly, path)), failedToOpen},
        {std::make_exception_ptr(FileException(FileException::fileNotFound, 2, "")),
         "/maps/迷路.twl が見つかりませんでした。"},
        {std::make_exception_ptr(FileException(FileException::fileNotFound, 2, "/other.twl")),
         "/other.twl が見つかりませんでした。"},
        {std::make_exception_ptr(std::bad_alloc()), failedToOpen},
        {std::exception_ptr(), failedToOpen},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(fw::Document::SaveLoadMessage(path, cases[i].error, AFX_IDP_FAILED_TO_OPEN_DOC),
                  cases[i].text)
            << i;
    }
}

}  // namespace
