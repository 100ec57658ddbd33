#include "Document.h"

#include <array>

#include "DocTemplate.h"
#include "Frame.h"
#include "StandardIds.h"
#include "UiServices.h"
#include "WinApp.h"
#include "res/StringTable.h"

namespace fw {

namespace {

constexpr std::array<CommandEntry<Document>, 3> kCommandMap{{
    {ID_FILE_SAVE, ID_FILE_SAVE, &Document::OnFileSave, nullptr},
    {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, &Document::OnFileSaveAs, nullptr},
    {ID_FILE_CLOSE, ID_FILE_CLOSE, &Document::OnFileClose, nullptr},
}};

// The part after the last folder separator, for a document outside any application.
std::string LastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool Document::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

WinApp* Document::GetApp() const noexcept {
    return m_docTemplate != nullptr ? m_docTemplate->GetApp() : nullptr;
}

void Document::SetTitle(const std::string& title) {
    m_title = title;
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

bool Document::OnOpenDocument(const std::string& /*path*/) {
    if (WinApp* app = GetApp()) {
        app->DoMessageBox(std::string(res::LoadString(AFX_IDP_FAILED_TO_OPEN_DOC)));
    }
    return false;
}

bool Document::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    WinApp* app = GetApp();
    if (app == nullptr) {
        return false;  // nobody can be asked, so the changes are kept
    }
    std::string name = m_pathName.empty() ? m_title : app->GetUi().GetDisplayName(m_pathName);
    if (name.empty()) {
        name = res::LoadString(AFX_IDS_UNTITLED);
    }
    const std::string text = res::FormatString1(res::LoadString(AFX_IDP_ASK_TO_SAVE), name);
    switch (app->DoMessageBox(text, UiServices::Buttons::yesNoCancel, UiServices::Icon::question)) {
        case UiServices::Answer::yes:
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
    return DoSave(m_pathName.empty() ? std::nullopt : std::optional<std::string>(m_pathName));
}

bool Document::DoSave(const std::optional<std::string>& /*path*/, bool /*replace*/) {
    if (WinApp* app = GetApp()) {
        app->DoMessageBox(std::string(res::LoadString(AFX_IDP_FAILED_TO_SAVE_DOC)));
    }
    return false;
}

bool Document::OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) {
    if (DispatchCommandMap<Document>(*this, kCommandMap, id, kind, ui)) {
        return true;
    }
    return m_docTemplate != nullptr && m_docTemplate->OnCmdMsg(id, kind, ui);
}

void Document::OnFileSave(CommandId /*id*/) {
    DoFileSave();
}

void Document::OnFileSaveAs(CommandId /*id*/) {
    DoSave(std::nullopt);
}

void Document::OnFileClose(CommandId /*id*/) {
    Frame* frame = m_docTemplate != nullptr ? m_docTemplate->GetFrame() : nullptr;
    if (frame != nullptr) {
        frame->PostClose();
    }
}

}  // namespace fw
