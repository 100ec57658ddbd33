/*
 * Runs the application's side of a single-document program: it carries out the parsed command
 * line, dispatches application commands through a table, opens files through one document template
 * and keeps the recent file list. The open dialog, a recent entry, the command line and the open
 * service all end in OpenDocumentFile, which makes the path absolute before the template sees it.
 * The recent list is built on first need, from the profile set at that moment, so SetRegistryKey
 * has to come before anything that asks for the list.
 */
#include "WinApp.h"

#include <array>
#include <utility>

#include "DdeCommand.h"
#include "DocTemplate.h"
#include "Document.h"
#include "Frame.h"
#include "PathName.h"
#include "Profile.h"
#include "RecentFileList.h"
#include "ResourceLookup.h"
#include "ResourceStrings.h"
#include "StandardIds.h"

namespace fw {

namespace {

constexpr std::size_t kRecentDisplayLength = 30;

// An entry holds the first and last id, the run handler and the update handler. Opening covers
// 57616 to 57631, sixteen ids, while the menu update is bound to the first id alone.
constexpr std::array<CommandEntry<WinApp>, 3> kCommandMap{{
    {ID_APP_EXIT, ID_APP_EXIT, &WinApp::OnAppExit, nullptr},
    {ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1, nullptr, &WinApp::OnUpdateRecentFileMenu},
    {ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &WinApp::OnOpenRecentFile, nullptr},
}};

struct DefaultIcon {
    UiServices::Buttons buttons;
    UiServices::Icon icon;
};

constexpr std::array kDefaultIcons{
    DefaultIcon{UiServices::Buttons::ok, UiServices::Icon::exclamation},
    DefaultIcon{UiServices::Buttons::okCancel, UiServices::Icon::exclamation},
    DefaultIcon{UiServices::Buttons::yesNo, UiServices::Icon::question},
    DefaultIcon{UiServices::Buttons::yesNoCancel, UiServices::Icon::question},
};

}  // namespace

WinApp::WinApp(UiServices& ui, std::string appName) : m_ui(ui), m_appName(std::move(appName)) {}

void WinApp::SetResources(const ResourceLookup& resources) {
    InstallResources(&resources);
}

WinApp::~WinApp() {
    // The frame and document go while the rest of the application still exists: closing
    // them reaches back to the main-window pointer.
    m_template.reset();
}

UiServices::Answer WinApp::DoMessageBox(const std::string& text, UiServices::Buttons buttons,
                                        UiServices::Icon icon) {
    // An icon named by the caller is kept; without one the button set decides, so yesNo gets the
    // question icon.
    if (icon == UiServices::Icon::none) {
        for (const DefaultIcon& entry : kDefaultIcons) {
            if (entry.buttons == buttons) {
                icon = entry.icon;
            }
        }
    }
    return m_ui.MessageBox({text, buttons, icon, m_appName});
}

// With a null profile the recent list is neither read nor written, and Unregister removes nothing.
void WinApp::SetRegistryKey(const std::string& key, Profile* profile) {
    m_registryKey = key;
    m_profileName = m_appName;
    m_profile = profile;
}

// The answer is already known here, so the list is built and read at once; the profile must be set
// by then.
void WinApp::LoadStdProfileSettings(std::size_t maxEntries, bool recentAllowed) {
    LoadStdProfileSettings(maxEntries, [recentAllowed] { return recentAllowed; });
    ResolveRecentFileList();
}

// Drops a list already built and stores the question for ResolveRecentFileList to ask later.
void WinApp::LoadStdProfileSettings(std::size_t maxEntries, std::function<bool()> recentAllowed) {
    m_recentFiles.reset();
    m_recentSize = maxEntries;
    m_recentAllowed = std::move(recentAllowed);
}

void WinApp::ResolveRecentFileList() {
    if (!m_recentAllowed) {
        return;
    }
    // Cleared before asking: the answer is asked once, whatever happens while it is asked.
    const std::function<bool()> ask = std::exchange(m_recentAllowed, nullptr);
    // A refusal leaves the list null until LoadStdProfileSettings is called again.
    if (!ask()) {
        return;
    }
    m_recentFiles = std::make_unique<RecentFileList>("Recent File List", "File%d", m_recentSize,
                                                     kRecentDisplayLength);
    if (m_profile != nullptr) {
        m_recentFiles->ReadList(*m_profile);
    }
}

// The first call may ask the question, build the list and read the profile. The other methods call
// this before they touch m_recentFiles, and a null result means there is no list.
RecentFileList* WinApp::GetRecentFileList() {
    ResolveRecentFileList();
    return m_recentFiles.get();
}

// ProcessShellCommand leaves an unregister command pending after registering or unregistering, so
// a later save does not write settings back into a profile that was just removed.
bool WinApp::ShouldSaveSettings() const noexcept {
    return !m_pendingCmdInfo ||
           (m_pendingCmdInfo->m_shellCommand != CommandLineInfo::AppRegister &&
            m_pendingCmdInfo->m_shellCommand != CommandLineInfo::AppUnregister);
}

void WinApp::SaveStdProfileSettings() {
    // The pending command is tested first, so a register or unregister run does not even ask
    // whether a recent list is allowed.
    if (ShouldSaveSettings() && GetRecentFileList() != nullptr && m_profile != nullptr) {
        m_recentFiles->WriteList(*m_profile);
    }
}

void WinApp::AddToRecentFileList(const std::string& path) {
    if (GetRecentFileList() != nullptr) {
        m_recentFiles->Add(path);
    }
}

void WinApp::AddDocTemplate(std::unique_ptr<SingleDocTemplate> docTemplate) {
    m_template = std::move(docTemplate);
    if (m_template != nullptr) {
        m_template->SetApp(this);
    }
}

// A new or opened document reports whether it worked. Printing, registering and unregistering
// return false even on success, because their work is finished here.
bool WinApp::ProcessShellCommand(CommandLineInfo& info) {
    switch (info.m_shellCommand) {
        case CommandLineInfo::FileNew:
        // A start with only "-dde" behaves as one without arguments: the open service has
        // no window to answer from otherwise.
        case CommandLineInfo::FileDDE:
            // OnFileNew is called directly only when no handler took the command; kCommandMap has
            // no entry for it.
            if (!OnCmdMsg(ID_FILE_NEW, CmdMsg::run, nullptr)) {
                OnFileNew(ID_FILE_NEW);
            }
            return m_mainWnd != nullptr;
        case CommandLineInfo::FileOpen:
            return OpenDocumentFile(info.m_fileName) != nullptr;
        case CommandLineInfo::FilePrint:
        case CommandLineInfo::FilePrintTo:
            // Set before the open, so that the mode is in place if a window is made.
            m_showCommand = ShowCommand::hide;
            if (OpenDocumentFile(info.m_fileName) != nullptr && m_mainWnd != nullptr) {
                // The command line is pending only while the print command runs, and is cleared as
                // soon as SendCommand returns.
                m_pendingCmdInfo = info;
                m_mainWnd->SendCommand(ID_FILE_PRINT_DIRECT);
                m_pendingCmdInfo.reset();
            }
            return false;
        case CommandLineInfo::AppRegister:
            Register();
            KeepUnregisterPending(info);
            return false;
        case CommandLineInfo::AppUnregister:
            Unregister();
            if (!info.m_runEmbedded) {
                DoMessageBox(std::string(LoadString(AFX_IDP_UNREG_DONE)), UiServices::Buttons::ok);
            }
            KeepUnregisterPending(info);
            return false;
        case CommandLineInfo::FileNothing:
            break;
    }
    return true;
}

// Stored as AppUnregister even after a registration, which ShouldSaveSettings treats alike. A
// command that is already pending is left alone.
void WinApp::KeepUnregisterPending(const CommandLineInfo& info) {
    if (!m_pendingCmdInfo) {
        m_pendingCmdInfo = info;
        m_pendingCmdInfo->m_shellCommand = CommandLineInfo::AppUnregister;
    }
}

bool WinApp::Register() {
    return true;
}

bool WinApp::Unregister() {
    if (m_profile != nullptr) {
        m_profile->RemoveProfile();
    }
    return true;
}

// Returns null without a template, for a path that cannot be made absolute, or when the template
// opens nothing. A file that is already open gives its existing document, with the window brought
// forward.
Document* WinApp::OpenDocumentFile(const std::string& path) {
    if (m_template == nullptr) {
        return nullptr;
    }
    // Taken exactly as it arrives: every caller hands over a bare name (the shell and the
    // desktop take quotes off, the open service's parser takes what stands between its own),
    // and a name here may hold any byte but "/" and NUL, a double quote too.
    std::optional<std::string> absolute = MakeAbsolutePath(path);
    if (!absolute) {
        return nullptr;
    }
    // This has to precede the match below, so that a link to the open file is recognised as that
    // file. Without a main window the link's own path is used.
    if (m_mainWnd != nullptr) {
        // A link stands for the file it leads to, as a desktop shortcut does.
        absolute = ResolveLinks(*absolute);
    }
    if (m_template->MatchDocType(*absolute) == SingleDocTemplate::Confidence::yesAlreadyOpen) {
        if (m_mainWnd != nullptr) {
            m_mainWnd->ActivateFrame();
        }
        return m_template->GetDocument();
    }
    return m_template->OpenDocumentFile(*absolute, true);
}

// True means the caller may go on; having no document counts as nothing to save.
bool WinApp::SaveAllModified() {
    Document* document = m_template != nullptr ? m_template->GetDocument() : nullptr;
    return document == nullptr || document->SaveModified();
}

std::optional<std::string> WinApp::DoPromptFileName(const std::string& initialName,
                                                    unsigned titleId, unsigned flags, bool open) {
    UiServices::FileDialogRequest request;
    request.save = !open;
    request.title = LoadString(titleId);
    request.initialName = initialName;
    // The caller's flags are added to the fixed ones: OnFileOpen ends up with 0x0004 | 0x1000 =
    // 0x1004.
    request.flags = UiServices::hideReadOnly | (open ? 0U : UiServices::overwritePrompt) | flags;
    if (m_template != nullptr) {
        const std::string first = m_template->GetFilterExtension();
        request.filters.push_back(
            {m_template->GetDocString(SingleDocTemplate::filterName), "*" + first});
        // The pattern keeps the dot and the default extension loses it: ".twl" gives "*.twl" and
        // "twl".
        request.defaultExtension = !first.empty() && first.front() == '.' ? first.substr(1) : first;
    }
    request.filters.push_back({std::string(LoadString(AFX_IDS_ALLFILTER)), "*.*"});
    return m_ui.PromptFileName(request);
}

bool WinApp::OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) {
    return DispatchCommandMap<WinApp>(*this, kCommandMap, id, kind, ui);
}

void WinApp::OnFileNew(CommandId /*id*/) {
    if (m_template != nullptr) {
        m_template->OpenDocumentFile(std::nullopt, true);
    }
}

void WinApp::OnFileOpen(CommandId /*id*/) {
    const auto path =
        DoPromptFileName(std::string(), AFX_IDS_OPENFILE, UiServices::fileMustExist, true);
    if (path) {
        OpenDocumentFile(*path);
    }
}

void WinApp::OnAppExit(CommandId /*id*/) {
    if (m_mainWnd != nullptr) {
        m_mainWnd->PostClose();
    }
}

void WinApp::OnOpenRecentFile(CommandId id) {
    // Ids map to places from 0, so 57618 is index 2. A menu item beyond the end of the list or
    // with an empty entry does nothing.
    const std::size_t index = id - ID_FILE_MRU_FILE1;
    if (GetRecentFileList() == nullptr || index >= m_recentFiles->GetSize() ||
        (*m_recentFiles)[index].empty()) {
        return;
    }
    // Copied, because the open below can reorder the list while the path is still needed.
    const std::string path = (*m_recentFiles)[index];
    if (OpenDocumentFile(path) != nullptr) {
        return;
    }
    // By its path, not its old place: a Save As at the save-changes prompt may have put
    // another file at the top and moved this entry down.
    if (const auto at = m_recentFiles->Find(path)) {
        m_recentFiles->Remove(*at);
    }
}

void WinApp::OnUpdateRecentFileMenu(CmdUI& ui) {
    if (GetRecentFileList() == nullptr) {
        ui.Enable(false);
        return;
    }
    m_recentFiles->UpdateMenu(
        ui, CurrentFolder(), [this](const std::string& path) { return m_ui.GetDisplayName(path); });
}

// True means the command was understood, not that the file opened; only a command that does not
// parse gives false.
bool WinApp::OnDDECommand(const std::string& command) {
    const std::optional<DdeCommand> parsed = ParseDdeCommand(command);
    if (!parsed) {
        return false;
    }
    if (parsed->verb == DdeCommand::Verb::open) {
        if (m_mainWnd != nullptr) {
            m_mainWnd->ActivateFrame();
        }
        OpenDocumentFile(parsed->fileName);
        // From here on the program belongs to the user, so a later print command no longer closes
        // it.
        m_userControl = true;
        return true;
    }
    // Taken before the open, which would hide the difference. A document opened only for printing
    // is closed again afterwards; if one was open before, the newly opened file stays.
    const bool hadDocument = m_template != nullptr && m_template->GetDocument() != nullptr;
    if (OpenDocumentFile(parsed->fileName) != nullptr) {
        if (m_mainWnd != nullptr) {
            m_mainWnd->SendCommand(ID_FILE_PRINT_DIRECT);
        }
        if (!hadDocument) {
            m_template->CloseAllDocuments();
        }
    }
    // An editor started only to serve this command ends with it, whether the file opened
    // or not.
    if (!m_userControl && m_mainWnd != nullptr) {
        m_mainWnd->PostClose();
    }
    return true;
}

}  // namespace fw
