#include "DesktopRegistration.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstdlib>

#include "desktop/MimeGlobs.h"
#include "desktop/Plan.h"
#include "desktop/Store.h"
#include "desktop/XdgFolders.h"

namespace {

// Qt's X11 binding names the window class after the application name, which is argv[0]'s
// file name unless the program sets one; from the desktop entry, argv[0] is the program path.
std::string WindowClass(const QString& programPath) {
    const QString name = QCoreApplication::applicationName();
    const QStringList arguments = QCoreApplication::arguments();
    const bool nameSet =
        !name.isEmpty() && !arguments.isEmpty() && name != QFileInfo(arguments.first()).fileName();
    return (nameSet ? name : QFileInfo(programPath).fileName()).toStdString();
}

}  // namespace

DesktopRegistration::DesktopRegistration(Settings settings) : m_settings(std::move(settings)) {}

DesktopRegistration DesktopRegistration::ForThisProgram() {
    Settings settings = FromEnvironment(&std::getenv);
    const QString program = QCoreApplication::applicationFilePath();
    settings.programPath = QFile::encodeName(program).toStdString();
    settings.thumbnailerPath =
        QFile::encodeName(QFileInfo(program).absolutePath() + QLatin1Char('/') +
                          QString::fromLatin1(kThumbnailerName))
            .toStdString();
    settings.windowClass = WindowClass(program);
    settings.runner = WaitingRunner();
    return DesktopRegistration(std::move(settings));
}

std::vector<DesktopRegistration::InstalledFile> DesktopRegistration::InstalledFiles() {
    // A program started by its file name has that as its window class.
    Settings settings;
    settings.programPath = kProgramName;
    settings.thumbnailerPath = kThumbnailerName;
    settings.windowClass = kProgramName;
    const desktop::Context context{settings, true, {}, true};
    std::vector<desktop::PlannedFile> planned;
    for (const desktop::Planner plan : desktop::kPlanners) {
        plan(context, planned);
    }
    std::vector<InstalledFile> files;
    for (desktop::PlannedFile& file : planned) {
        if (!file.absent) {
            files.emplace_back(std::move(file.path), std::move(file.bytes));
        }
    }
    return files;
}

DesktopRegistration::Settings DesktopRegistration::FromEnvironment(const Environment& env) {
    return desktop::SettingsFromEnvironment(env);
}

DesktopRegistration::Runner DesktopRegistration::WaitingRunner() {
    return desktop::WaitingRunner();
}

DesktopRegistration::Result DesktopRegistration::Run() const noexcept {
    Result result;
    try {
        if (m_settings.dataHome.empty()) {
            return result;
        }
        const desktop::Context context{m_settings, !desktop::ExtensionClaimedElsewhere(m_settings),
                                       desktop::TemplatesFolder(m_settings)};
        std::vector<desktop::PlannedFile> files;
        for (const desktop::Planner plan : desktop::kPlanners) {
            try {
                plan(context, files);
            } catch (...) {
                // A row that cannot be planned is left out; the others still go ahead.
            }
        }
        std::vector<bool> written(files.size(), false);
        for (std::size_t i = 0; i < files.size(); ++i) {
            try {
                written[i] = desktop::Store(files[i]);
            } catch (...) {
                // A file that cannot be written stays as it was.
            }
            if (written[i]) {
                (files[i].absent ? result.removed : result.written).push_back(files[i].path);
            }
        }
        desktop::RunTools(m_settings, files, written, result.toolsRun);
    } catch (...) {
        // Start-up goes on whatever happened here.
    }
    return result;
}
