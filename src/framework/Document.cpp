/*
 * Implements what file commands do around a document's own content: open, save, prompt, and notice
 * changes made by other programs. Save and Save As meet in DoSave, which picks a target, checks it
 * and calls OnSaveDocument; reading goes through OnOpenDocument, also for a reload. Derived
 * classes supply Serialize, and its exceptions become messages here. Two file identities are kept,
 * one for the last read or write and one for the last look, so that a foreign change is noticed
 * and raised once.
 */
#include "Document.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>

#include "Archive.h"
#include "DocTemplate.h"
#include "Frame.h"
#include "MemoryFile.h"
#include "PathName.h"
#include "ResourceStrings.h"
#include "SaveLoadMessage.h"
#include "StandardIds.h"
#include "UiServices.h"
#include "WinApp.h"
#include "file/FileDescriptor.h"
#include "file/ReadingFile.h"
#include "file/ReplacingFile.h"

namespace fw {

namespace {

constexpr std::array<CommandEntry<Document>, 3> kCommandMap{{
    {ID_FILE_SAVE, ID_FILE_SAVE, &Document::OnFileSave, nullptr},
    {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, &Document::OnFileSaveAs, nullptr},
    {ID_FILE_CLOSE, ID_FILE_CLOSE, &Document::OnFileClose, nullptr},
}};

// The part after the last folder separator, for a document outside any application.
std::string LastComponent(const std::string& path) {
    // "/maps/a.twl" gives "a.twl"; a path without a slash is returned whole.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The title cut before its first ':', '/' or '\\', as a file name proposal starts.
std::string ProposalFromTitle(const std::string& title) {
    // "North: 2" gives "North"; a title that starts with one of these characters gives an empty
    // proposal.
    return title.substr(0, title.find_first_of(":/\\"));
}

}  // namespace

// The title is left alone; the template sets it with SetDefaultTitle before calling this.
bool Document::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    // With no identity remembered, CheckFileOnDisk and the replace question have nothing to
    // compare and stay silent.
    RememberFile(std::nullopt);
    SetModifiedFlag(false);
    return true;
}

// Both are set together, so the document's own read or write does not look like a change by
// another program.
void Document::RememberFile(const std::optional<FileIdentity>& identity) {
    m_fileIdentity = identity;
    m_seenIdentity = identity;
}

WinApp* Document::GetApp() const noexcept {
    return m_docTemplate != nullptr ? m_docTemplate->GetApp() : nullptr;
}

UiServices* Document::GetUi() const noexcept {
    WinApp* app = GetApp();
    return app != nullptr ? &app->GetUi() : nullptr;
}

void Document::SetTitle(const std::string& title) {
    m_title = title;
    // Null while the template is still creating the frame; the title is stored all the same.
    Frame* frame = m_docTemplate != nullptr ? m_docTemplate->GetFrame() : nullptr;
    if (frame != nullptr) {
        frame->OnUpdateFrameTitle();
    }
}

void Document::SetPathName(const std::string& path, bool addToMru) {
    m_pathName = path;
    WinApp* app = GetApp();
    SetTitle(app != nullptr ? app->GetUi().GetDisplayName(path) : LastComponent(path));
    if (addToMru && app != nullptr) {
        app->AddToRecentFileList(path);
    }
}

bool Document::OnOpenDocument(const std::string& path) {
    // Taken before the read: a change made while reading then shows as a change later,
    // rather than hiding behind the identity of a file whose bytes were not all read.
    const std::optional<FileIdentity> identity = FileIdentity::Of(path);
    std::unique_ptr<File> file;
    try {
        // Opened before anything is deleted, so a file that cannot be opened costs the user
        // neither the content nor the modified flag.
        file = GetFile(path, FileAccess::read);
    } catch (...) {
        ReportSaveLoadException(path, std::current_exception(), false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    DeleteContents();
    // Stays set if reading fails, which tells the caller that the content may be half read.
    SetModifiedFlag(true);
    try {
        Archive archive(*file, Archive::Mode::load);
        const WaitCursor wait(GetUi());
        // An empty file counts as a successful read and leaves the document empty.
        if (file->GetLength() != 0) {
            Serialize(archive);
        }
        // The archive is closed before the file under it. Both calls are inside the try block, so
        // an error raised while closing is reported like any other read error.
        archive.Close();
        ReleaseFile(*file, false);
    } catch (...) {
        ReleaseFile(*file, true);
        // Removes whatever was read before the error, but leaves the modified flag set for the
        // caller to see.
        DeleteContents();
        ReportSaveLoadException(path, std::current_exception(), false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    RememberFile(identity);
    SetModifiedFlag(false);
    return true;
}

bool Document::OnSaveDocument(const std::string& path, FileAccess access) {
    std::unique_ptr<File> file;
    try {
        file = GetFile(path, access);
    } catch (...) {
        ReportSaveLoadException(path, std::current_exception(), true, AFX_IDP_INVALID_FILENAME);
        return false;
    }
    try {
        Archive archive(*file, Archive::Mode::store);
        const WaitCursor wait(GetUi());
        Serialize(archive);
        archive.Close();
        // This release commits the new file, so success is not certain until it returns. An
        // exception from it leads to the aborting release below, and the document stays modified.
        ReleaseFile(*file, false);
    } catch (...) {
        ReleaseFile(*file, true);
        ReportSaveLoadException(path, std::current_exception(), true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    // Taken after the release, because only then is the written file in place under this path.
    RememberFile(FileIdentity::Of(path));
    SetModifiedFlag(false);
    return true;
}

std::unique_ptr<File> Document::GetFile(const std::string& path, FileAccess access) {
    if (access == FileAccess::read) {
        return std::make_unique<ReadingFile>(path);
    }
    return OpenReplacingFile(path, access);
}

std::unique_ptr<ReplacingFile> Document::OpenReplacingFile(const std::string& path,
                                                           FileAccess access) {
    // Only a name chosen just now has its unfinished file removed; a failed save to the document's
    // existing file keeps what is there.
    const auto unfinished = access == FileAccess::writeChosenName
                                ? ReplacingFile::Unfinished::removed
                                : ReplacingFile::Unfinished::kept;
    return std::make_unique<ReplacingFile>(path, ReplacingFile::Existing::replace,
                                           ReplacingFile::Litter::cleared, unfinished);
}

void Document::ReleaseFile(File& file, bool abort) {
    if (abort) {
        file.Abort();
    } else {
        file.Close();
    }
}

void Document::ReportSaveLoadException(const std::string& path, const std::exception_ptr& error,
                                       bool /*saving*/, unsigned defaultId) {
    // No text means that this error is not to be shown, and the function then returns silently.
    const std::optional<std::string> text = SaveLoadMessage(path, error, defaultId);
    WinApp* app = GetApp();
    if (text && app != nullptr) {
        app->DoMessageBox(*text, UiServices::Buttons::ok, UiServices::Icon::exclamation);
    }
}

std::string Document::PromptName(WinApp& app) const {
    std::string name = m_pathName.empty() ? m_title : app.GetUi().GetDisplayName(m_pathName);
    if (name.empty()) {
        name = LoadString(AFX_IDS_UNTITLED);
    }
    return name;
}

// Without an application the answer counts as No, so callers must put the action that keeps the
// user's data on the No side.
bool Document::AskAboutFile(unsigned textId) {
    WinApp* app = GetApp();
    if (app == nullptr) {
        return false;
    }
    const std::string text = FormatString1(LoadString(textId), PromptName(*app));
    return app->DoMessageBox(text, UiServices::Buttons::yesNo, UiServices::Icon::question) ==
           UiServices::Answer::yes;
}

bool Document::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    WinApp* app = GetApp();
    if (app == nullptr) {
        return false;  // nobody can be asked, so the changes are kept
    }
    const std::string text = FormatString1(LoadString(AFX_IDP_ASK_TO_SAVE), PromptName(*app));
    switch (app->DoMessageBox(text, UiServices::Buttons::yesNoCancel, UiServices::Icon::question)) {
        case UiServices::Answer::yes:
            // The result of the save is passed on, so cancelling the Save As dialog here also
            // stops the action that asked.
            return DoFileSave();
        case UiServices::Answer::no:
            return true;
        case UiServices::Answer::ok:
        case UiServices::Answer::cancel:
            break;
    }
    return false;
}

bool Document::DoFileSave() {
    struct stat st {};
    // The order matters: an empty path never reaches stat, and WriteRefusal needs the st that a
    // successful stat has filled. If any of the three tests holds, the dialog asks for a name.
    if (m_pathName.empty() || ::stat(m_pathName.c_str(), &st) != 0 ||
        WriteRefusal(st, AT_FDCWD, m_pathName.c_str()) != 0) {
        return DoSave(std::nullopt);
    }
    return DoSave(m_pathName);
}

bool Document::DoSave(const std::optional<std::string>& path, bool replace) {
    WinApp* app = GetApp();
    std::string target;
    if (path) {
        target = *path;
    } else {
        if (app == nullptr) {
            return false;  // nobody to ask for a name
        }
        std::string proposal = m_pathName;
        if (proposal.empty()) {
            // With the title "North: 2" and the extension ".twl" the dialog proposes "North.twl".
            proposal = ProposalFromTitle(m_title);
            if (m_docTemplate != nullptr) {
                proposal += m_docTemplate->GetFilterExtension();
            }
        }
        const auto chosen =
            app->DoPromptFileName(proposal, AFX_IDS_SAVEFILE, UiServices::pathMustExist, false);
        if (!chosen) {
            return false;
        }
        target = *chosen;
    }
    // Asked for a name from the dialog too, since the user may pick the document's own file there.
    if (!ConfirmReplacingChangedFile(target)) {
        return false;
    }
    const WaitCursor wait(GetUi());
    // A name chosen just now whose file was overwritten in place would hold a partial map of
    // ours; through the temporary file, or when the write failed before changing a byte,
    // the file there is still the user's own.
    if (!OnSaveDocument(target, path ? FileAccess::write : FileAccess::writeChosenName)) {
        return false;
    }
    if (replace) {
        SetPathName(target, true);
    }
    return true;
}

bool Document::ConfirmReplacingChangedFile(const std::string& target) {
    // Compares the files themselves, not the path texts, so another path to the same file is still
    // checked.
    if (m_pathName.empty() || !IsSameFile(target, m_pathName)) {
        return true;
    }
    const std::optional<FileIdentity> now = FileIdentity::Of(m_pathName);
    if (!now || !m_fileIdentity || now == m_fileIdentity) {
        return true;  // gone, or never read or written by the document
    }
    // Asked about here, this change needs no second question when the window is active again.
    m_seenIdentity = now;
    return AskAboutFile(AFX_IDP_ASK_TO_REPLACE_CHANGED);
}

void Document::CheckFileOnDisk() {
    if (m_pathName.empty() || !m_fileIdentity || m_checkingFile) {
        return;
    }
    // A missing file gives no identity, which differs from a remembered one and so counts as a
    // change too.
    const std::optional<FileIdentity> now = FileIdentity::Of(m_pathName);
    if (now == m_seenIdentity) {
        return;
    }
    // Stored before anything is asked, so a No is final for this state of the file, and only a
    // further change raises the question again.
    m_seenIdentity = now;
    // The file is back to what the document read or wrote, for example moved away and then
    // returned, so there is nothing to reload.
    if (now == m_fileIdentity) {
        return;
    }
    m_checkingFile = true;
    // An unmodified document reloads even when the file is gone, and the failing open then reports
    // that. For a modified one, the test of now comes first, so a missing file asks nothing.
    if (!IsModified() || (now && AskAboutFile(AFX_IDP_ASK_TO_RELOAD))) {
        ReloadDocument();
    }
    m_checkingFile = false;
}

bool Document::ReloadDocument() {
    // Read now, because OnOpenDocument changes the flag on its way.
    const bool wasModified = IsModified();
    // Holds the current content in serialized form, since a failed read deletes the content before
    // it returns.
    MemoryFile shown;
    try {
        Archive archive(shown, Archive::Mode::store);
        Serialize(archive);
        archive.Close();
    } catch (...) {
        return false;  // what is shown could not be kept aside, so it is not given up
    }
    const bool read = OnOpenDocument(m_pathName);
    if (!read) {
        // Loads the kept bytes through the same Serialize that wrote them, so storing and loading
        // must mirror each other for the content to return unchanged.
        MemoryFile kept(shown.GetBytes());
        Archive archive(kept, Archive::Mode::load);
        Serialize(archive);
        SetModifiedFlag(wasModified);
    }
    // Needed after a failure as well, because the content was replaced by its restored copy.
    UpdateAllViews();
    return read;
}

void Document::UpdateAllViews() {
    Frame* frame = m_docTemplate != nullptr ? m_docTemplate->GetFrame() : nullptr;
    if (frame != nullptr) {
        frame->UpdateAllViews();
    }
}

bool Document::OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) {
    // The document's own handlers come first, so the template sees only commands that this map did
    // not handle.
    if (DispatchCommandMap<Document>(*this, kCommandMap, id, kind, ui)) {
        return true;
    }
    return m_docTemplate != nullptr && m_docTemplate->OnCmdMsg(id, kind, ui);
}

void Document::OnFileSave(CommandId /*id*/) {
    // The result can be dropped, because failures have already been reported on the way.
    DoFileSave();
}

void Document::OnFileSaveAs(CommandId /*id*/) {
    DoSave(std::nullopt);
}

void Document::OnFileClose(CommandId /*id*/) {
    Frame* frame = m_docTemplate != nullptr ? m_docTemplate->GetFrame() : nullptr;
    if (frame != nullptr) {
        // Closing is left to the frame; the document destroys nothing while its own command
        // handler is running.
        frame->PostClose();
    }
}

}  // namespace fw
