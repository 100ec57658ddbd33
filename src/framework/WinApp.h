#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "CmdTarget.h"
#include "CommandLineInfo.h"
#include "UiServices.h"

namespace fw {

class Document;
class Frame;
class Profile;
class RecentFileList;
class ResourceLookup;
class SingleDocTemplate;

// The application: owns the template and the recent-file list, knows the main window, and
// carries out the shell command of the command line. Commands that nothing else answers
// reach it last on the route.
class WinApp : public CmdTarget {
  public:
    // `appName` captions every message box and names the settings profile.
    WinApp(UiServices& ui, std::string appName);
    ~WinApp() override;

    // The program's resources, handed over at start: from then on the framework reads its
    // strings and the main frame's tables from them, in every object of the process
    // (InstallResources). They outlive the application.
    void SetResources(const ResourceLookup& resources);

    UiServices& GetUi() const noexcept { return m_ui; }
    const std::string& GetAppName() const noexcept { return m_appName; }
    const std::string& GetRegistryKey() const noexcept { return m_registryKey; }
    const std::string& GetProfileName() const noexcept { return m_profileName; }

    // A message box captioned with the application name. With Icon::none the icon follows
    // the buttons: exclamation for OK and OK/Cancel, question for Yes/No(/Cancel).
    UiServices::Answer DoMessageBox(const std::string& text,
                                    UiServices::Buttons buttons = UiServices::Buttons::ok,
                                    UiServices::Icon icon = UiServices::Icon::none);

    // From now on the profile of that key and the application name is the settings store.
    // `profile` is that store (the application keeps the pointer; it outlives the app).
    void SetRegistryKey(const std::string& key, Profile* profile);
    // Creates the recent-file list with `maxEntries` entries and reads it, unless the
    // desktop forbids remembering recent files (`recentAllowed` false): then no list.
    void LoadStdProfileSettings(std::size_t maxEntries, bool recentAllowed = true);
    // The same, with the desktop's answer asked for later, since asking can be slow: once,
    // by ResolveRecentFileList or when the list is first needed (the File menu, an add, a
    // choice, the write at exit), whichever comes first. The list is read then.
    void LoadStdProfileSettings(std::size_t maxEntries, std::function<bool()> recentAllowed);
    // Asks a pending answer now and creates and reads the list if it is allowed.
    void ResolveRecentFileList();
    // At exit: writes the list back, unless a register or unregister run happened.
    void SaveStdProfileSettings();
    // The list (resolved first); null when the desktop forbids it.
    RecentFileList* GetRecentFileList();
    // Puts the path at the top of the list; nothing when there is no list.
    void AddToRecentFileList(const std::string& path);

    void AddDocTemplate(std::unique_ptr<SingleDocTemplate> docTemplate);
    SingleDocTemplate* GetDocTemplate() const noexcept { return m_template.get(); }

    Frame* GetMainWnd() const noexcept { return m_mainWnd; }
    void SetMainWnd(Frame* frame) noexcept { m_mainWnd = frame; }

    // How the first frame is shown: `hide` while a print run opens its file unseen.
    enum class ShowCommand { show, hide };
    ShowCommand GetShowCommand() const noexcept { return m_showCommand; }
    void SetShowCommand(ShowCommand command) noexcept { m_showCommand = command; }

    // Carries out the shell command; false ends start-up.
    bool ProcessShellCommand(CommandLineInfo& info);
    // The command-line record kept while a shell command needs it, or after a register or
    // unregister run until exit; null if none.
    const CommandLineInfo* GetPendingCommandInfo() const noexcept {
        return m_pendingCmdInfo ? &*m_pendingCmdInfo : nullptr;
    }
    // True while no register or unregister run asked that the settings stay unwritten.
    bool ShouldSaveSettings() const noexcept;

    // The Open (`open`) or Save dialog for the template's files, titled by string
    // `titleId`, proposing `initialName`, with `flags` added to the base options. The
    // chosen full path, or nothing when cancelled.
    std::optional<std::string> DoPromptFileName(const std::string& initialName, unsigned titleId,
                                                unsigned flags, bool open);

    // Opens a path into the document (every road that opens a file ends here): the path,
    // every byte of it as given, is made absolute (nothing happens when it cannot be), a
    // symbolic link is replaced by its target once the main window exists, and the file that
    // is open already only brings the window to the top, reading nothing and asking nothing.
    // Null when no file was opened.
    virtual Document* OpenDocumentFile(const std::string& path);

    // The save-changes prompt of every open document; false when one of them refused (the
    // desktop's log-off or shutdown is refused then).
    virtual bool SaveAllModified();

    // Start-up's shell steps. The open service lets another process hand a running editor
    // commands; the file-type registration tells the desktop about the map files. Neither
    // may fail start-up; the base does nothing.
    virtual void EnableShellOpen() {}
    virtual void RegisterShellFileTypes(bool /*compatibility*/) {}

    // One command of the open service, [open("path")] and its kin: false when it does not
    // parse.
    bool OnDDECommand(const std::string& command);

    // Registration of the program: succeeds and does nothing here.
    virtual bool Register();
    // Removes the program's settings profile (and the organisation level when empty).
    virtual bool Unregister();

    // The process-wide user-control flag: true at start; the dde, Embedding and Automation
    // switches clear it.
    bool m_userControl = true;

    // The base's commands: exit and the recent files.
    bool OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) override;

    void OnFileNew(CommandId id);
    void OnFileOpen(CommandId id);
    void OnAppExit(CommandId id);
    void OnOpenRecentFile(CommandId id);
    // The recent-file part of the File menu: one item per entry, or the disabled placeholder.
    void OnUpdateRecentFileMenu(CmdUI& ui);

  private:
    // After a register or unregister run: the settings stay unwritten at exit.
    void KeepUnregisterPending(const CommandLineInfo& info);

    UiServices& m_ui;
    std::string m_appName;
    std::string m_registryKey;
    std::string m_profileName;
    Profile* m_profile = nullptr;
    std::unique_ptr<RecentFileList> m_recentFiles;
    std::size_t m_recentSize = 0;
    std::function<bool()> m_recentAllowed;  // the desktop's answer while not yet asked
    std::unique_ptr<SingleDocTemplate> m_template;
    Frame* m_mainWnd = nullptr;
    ShowCommand m_showCommand = ShowCommand::show;
    std::optional<CommandLineInfo> m_pendingCmdInfo;
};

}  // namespace fw
