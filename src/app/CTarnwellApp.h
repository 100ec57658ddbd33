#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "SettingsProfile.h"
#include "framework/WinApp.h"

class OpenService;
class SessionEnd;

namespace fw {
class AfterFirstPaint;
}

// The application: start-up, the About command, the settings store of the user, and the
// end of the desktop session.
class CTarnwellApp : public fw::WinApp {
  public:
    // The per-user settings key (the organisation of the settings store).
    static constexpr const char* kRegistryKey =
        "アプリケーション ウィザードで生成されたローカル アプリケーション";

    explicit CTarnwellApp(fw::UiServices& ui);
    ~CTarnwellApp() override;

    // Start-up with the process's arguments after the program name.
    bool InitInstance();
    // Start-up with `args` as the arguments after the program name. False ends the process.
    bool InitInstance(std::span<const std::string> args);
    // The exit steps: the settings are written (unless a register or unregister run
    // forbade it) and the window and document closed. Returns the process's exit code.
    int ExitInstance();
    // Start-up, the event loop while the main window is open, the exit steps.
    int Run();

    // Its own commands (About, New, Open), then the base's.
    bool OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) override;

    void OnAppAbout(fw::CommandId id);

    // The open service on the session bus (nothing when there is no bus).
    void EnableShellOpen() override;
    // The map type, the program's desktop entry and icons, and the template map, with the
    // desktop of the user, on a thread of its own that the exit steps wait for; silent when
    // anything of it fails.
    void RegisterShellFileTypes(bool compatibility) override;

    // True once the open service and the desktop registration have started (after the first
    // paint, or at once when no window is shown).
    bool DesktopServicesStarted() const noexcept { return m_desktopServicesStarted; }

    // The settings store once the registry key is set; null before.
    SettingsProfile* GetSettingsProfile() noexcept { return m_profile ? &*m_profile : nullptr; }

    // What answers the desktop's log-off and shutdown once start-up has begun; null before.
    SessionEnd* GetSessionEnd() noexcept { return m_sessionEnd.get(); }

    // The process's arguments after the program name.
    static std::vector<std::string> CommandLineArguments();

  private:
    // The privacy setting and the desktop registration: what the first picture does not
    // need, after the open service (which starts first, without the pause).
    void StartDesktopServices();

    std::optional<SettingsProfile> m_profile;
    std::unique_ptr<SessionEnd> m_sessionEnd;
    std::unique_ptr<OpenService> m_openService;
    std::jthread m_registration;  // the desktop registration, until it is done
    std::unique_ptr<fw::AfterFirstPaint> m_openServiceStart;
    std::unique_ptr<fw::AfterFirstPaint> m_afterFirstPaint;
    bool m_desktopServicesStarted = false;
};
