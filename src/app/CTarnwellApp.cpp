#include "CTarnwellApp.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "InterfaceFont.h"
#include "OpenService.h"
#include "SessionEnd.h"
#include "WindowClass.h"
#include "desktop/Desktop.h"
#include "framework/CommandLineInfo.h"
#include "framework/DocTemplate.h"
#include "framework/Frame.h"
#include "framework/StandardIds.h"
#include "framework/qt/AfterFirstPaint.h"
#include "model/CTarnwellDoc.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "res/StringTable.h"

namespace {

constexpr std::array<fw::CommandEntry<CTarnwellApp>, 3> kCommandMap{{
    {ID_APP_ABOUT, ID_APP_ABOUT, &CTarnwellApp::OnAppAbout, nullptr},
    {ID_FILE_NEW, ID_FILE_NEW, &fw::WinApp::OnFileNew, nullptr},
    {ID_FILE_OPEN, ID_FILE_OPEN, &fw::WinApp::OnFileOpen, nullptr},
}};

constexpr std::size_t kRecentFiles = 4;

}  // namespace

CTarnwellApp::CTarnwellApp(fw::UiServices& ui)
    : WinApp(ui, std::string(res::LoadString(AFX_IDS_APP_TITLE))) {
    SetResources(res::ProgramResources());
}

CTarnwellApp::~CTarnwellApp() = default;

std::vector<std::string> CTarnwellApp::CommandLineArguments() {
    std::vector<std::string> args;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) {
        args.push_back(QFile::encodeName(all.at(i)).toStdString());
    }
    return args;
}

bool CTarnwellApp::InitInstance() {
    const std::vector<std::string> args = CommandLineArguments();
    return InitInstance(args);
}

bool CTarnwellApp::InitInstance(std::span<const std::string> args) {
    m_sessionEnd = std::make_unique<SessionEnd>(*this);
    // Before any window, so that every window and dialog takes it.
    UseProportionalInterfaceFont();
    // The desktop matches the window to the desktop entry by this name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(kApplicationId));
    // OLE, the control container and the common controls need no initialisation here;
    // their step of start-up cannot fail.
    m_profile.emplace(kRegistryKey, GetAppName());
    SetRegistryKey(kRegistryKey, &*m_profile);
    // Reading the desktop's privacy setting runs a child process: it is asked once the
    // window is painted, or before if the list is needed sooner (a file opened from the
    // command line, the File menu opened at once).
    LoadStdProfileSettings(kRecentFiles, std::function<bool()>(&RecentFilesAllowed));

    AddDocTemplate(std::make_unique<fw::SingleDocTemplate>(
        IDR_MAINFRAME, std::string(res::LoadString(IDR_MAINFRAME)),
        [] { return std::make_unique<CTarnwellDoc>(); }, &CMainFrame::Create));

    fw::CommandLineInfo info;
    fw::ParseCommandLine(args, info, m_userControl);
    if (!ProcessShellCommand(info)) {
        // A run that ends here (print, register, unregister, a failed open) serves no one,
        // but the desktop files are brought up to date at every start.
        RegisterShellFileTypes(true);
        return false;
    }
    fw::Frame* frame = GetMainWnd();
    if (frame != nullptr) {
        frame->ShowWindow(true);
    }
    // The open service and the desktop registration are not part of the first picture:
    // they start once it is on the screen (at once when no window is shown). The service
    // answers from the moment the picture is out, as a program that sees the window may
    // call it then; the rest waits for the pause in which the picture is shown.
    if (auto* window = dynamic_cast<QWidget*>(frame)) {
        m_openServiceStart = std::make_unique<fw::AfterFirstPaint>(
            *window, [this] { EnableShellOpen(); }, 0);
        m_afterFirstPaint =
            std::make_unique<fw::AfterFirstPaint>(*window, [this] { StartDesktopServices(); });
    } else {
        EnableShellOpen();
        StartDesktopServices();
    }
    return true;
}

void CTarnwellApp::StartDesktopServices() {
    ResolveRecentFileList();
    RegisterShellFileTypes(true);
    m_desktopServicesStarted = true;
}

int CTarnwellApp::ExitInstance() {
    m_openServiceStart.reset();
    if (m_afterFirstPaint != nullptr && !m_afterFirstPaint->HasRun()) {
        // Ended before its first picture: no service is needed any more, the files still are.
        m_afterFirstPaint.reset();
        RegisterShellFileTypes(true);
    }
    if (m_registration.joinable()) {
        m_registration.join();
    }
    SaveStdProfileSettings();
    if (fw::SingleDocTemplate* docTemplate = GetDocTemplate()) {
        docTemplate->CloseAllDocuments();
    }
    return 0;
}

int CTarnwellApp::Run() {
    if (!InitInstance()) {
        return ExitInstance();
    }
    const int code = QApplication::exec();
    ExitInstance();
    return code;
}

bool CTarnwellApp::OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) {
    if (fw::DispatchCommandMap<CTarnwellApp>(*this, kCommandMap, id, kind, ui)) {
        return true;
    }
    return WinApp::OnCmdMsg(id, kind, ui);
}

void CTarnwellApp::EnableShellOpen() {
    m_openService = OpenService::Start(*this);
}

void CTarnwellApp::RegisterShellFileTypes(bool /*compatibility*/) {
    // Reading and comparing the files (a few dozen, the icons among them) waits for the disk;
    // the window need not wait for it.
    const QString program = QCoreApplication::applicationFilePath();
    m_registration = std::jthread(
        DesktopRegistrationJob(QFile::encodeName(program).toStdString(), WindowClass(program)));
}

void CTarnwellApp::OnAppAbout(fw::CommandId /*id*/) {
    CAboutDlg dialog(dynamic_cast<QWidget*>(GetMainWnd()));
    dialog.DoModal();
}
