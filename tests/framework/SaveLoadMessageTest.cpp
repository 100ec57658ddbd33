/*
 * Checks which text a failed load or save reports for each kind of exception, handed over as an
 * exception_ptr without being thrown here. A file error names the file, a damaged archive gets one
 * common format text, and other failures fall back to the text whose id the caller passes. The
 * first test uses the fallback for opening and the second the one for saving, together with a
 * function that changes how file names are shown. No test installs resources, so the expected
 * sentences rely on those already in place.
 */
#include "framework/SaveLoadMessage.h"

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

using fw::ArchiveException;
using fw::FileException;

TEST(SaveLoadMessage, IsTheTextOfTheOneReport) {
    const std::string path = "/maps/迷路.twl";
    const std::optional<std::string> format = "予期しないファイル形式です。";
    const std::optional<std::string> failedToOpen = "ドキュメントを開くことに失敗しました。";
    struct Case {
        std::exception_ptr error;
        // An empty optional means there is nothing to report, which differs from a report with
        // empty text. Of the cases below only UserException gives it.
        std::optional<std::string> text;
    };
    // Four archive causes share the format text, but readOnly takes the caller's fallback, as do
    // bad_alloc and a null exception_ptr. For a file error the exception's own name wins:
    // "/other.twl" is shown instead of the path, which stands in only when that name is empty.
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
        EXPECT_EQ(fw::SaveLoadMessage(path, cases[i].error, AFX_IDP_FAILED_TO_OPEN_DOC),
                  cases[i].text)
            << i;
    }
}

// The name shown goes through the caller's function, the file's own name or the path, and
// only where a file-error text names a file: the other texts are left as they are.
TEST(SaveLoadMessage, ShowsTheFileNameThroughTheCallersFunction) {
    // The brackets make each use of the function visible: a name passed through twice would show
    // as "<<...>>", one not passed through would have none.
    const fw::FileNameShown shown = [](const std::string& name) { return "<" + name + ">"; };
    const auto message = [&](const std::exception_ptr& error) {
        return fw::SaveLoadMessage("/maps/a.twl", error, AFX_IDP_FAILED_TO_SAVE_DOC, shown);
    };
    // The exception's name is empty, so the path is chosen first and then goes through the
    // function.
    EXPECT_EQ(message(std::make_exception_ptr(FileException(FileException::diskFull, 28, ""))),
              "</maps/a.twl> へのアクセス中にディスクがいっぱいになりました。");
    EXPECT_EQ(
        message(std::make_exception_ptr(FileException(FileException::accessDenied, 13, "/b"))),
        "</b> へのアクセスは拒否されました。");
    // This text names no file, so no brackets may appear, although a path and a function were both
    // given.
    EXPECT_EQ(message(std::make_exception_ptr(ArchiveException(ArchiveException::endOfFile, ""))),
              "予期しないファイル形式です。");
    // The fallback follows the id given in the lambda above: the sentence is about saving, where
    // the first test expects the one about opening.
    EXPECT_EQ(message(std::make_exception_ptr(std::bad_alloc())),
              "ドキュメントの保存に失敗しました。");
}

}  // namespace
