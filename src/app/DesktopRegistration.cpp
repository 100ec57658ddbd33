#include "DesktopRegistration.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "ApplicationId.h"
#include "DesktopTexts.h"
#include "Pictures.h"
#include "framework/Archive.h"
#include "framework/FileDescriptor.h"
#include "framework/MemoryFile.h"
#include "framework/ReplacingFile.h"
#include "framework/ShellQuoting.h"
#include "framework/TextCase.h"
#include "model/CTarnwellDoc.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMimeType = DesktopRegistration::kMapMimeType;
constexpr std::string_view kExtensionGlob = "*.twl";
constexpr std::string_view kTypeComment = "Tarnwell.Document";
constexpr std::string_view kTemplateName = "Tarnwell.Document.twl";
constexpr std::string_view kDocumentIconSuffix = "-document";
constexpr std::string_view kDefaultDataDirs = "/usr/local/share:/usr/share";

// A cache tool, the folder under the data home it rebuilds, and the cache it writes there.
struct Tool {
    const char* program;
    const char* folder;
    const char* cache;
};

constexpr std::array<Tool, 2> kTools{{
    {DesktopRegistration::kMimeTool, "mime", "mime.cache"},
    {DesktopRegistration::kDesktopTool, "applications", "mimeinfo.cache"},
}};
constexpr const Tool* kMimeCache = &kTools[0];
constexpr const Tool* kDesktopCache = &kTools[1];

// The program's pictures in the hicolor theme: the theme's context folder, the icon's name
// after the application id, and the picture at a whole scale.
struct Icon {
    const char* context;
    std::string_view suffix;
    QImage (*picture)(int scale);
};

constexpr std::array<Icon, 2> kIcons{{
    {"apps", "", &AppIconImage},
    {"mimetypes", kDocumentIconSuffix, &DocumentIconImage},
}};
constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

// One file of the registration.
struct PlannedFile {
    fs::path path;
    std::string bytes;
    bool keepExisting = false;   // written only where there is no file yet
    const Tool* tool = nullptr;  // whose cache covers it
    bool absent = false;         // must not be there: removed where it is
};

// What the rows of the registration need to know before they are planned. The files go
// under the settings' data home; without one their paths are relative.
struct Context {
    const DesktopRegistration::Settings& settings;
    bool extensionFree;         // no other type claims "*.twl"
    fs::path templates;         // empty when there is no templates folder to use
    bool installation = false;  // the system-wide files, not the user's
};

// The whole content of a regular file; false when there is none to read. A FIFO or device
// in its place is never waited for.
bool ReadRegularFile(const fs::path& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = fw::RegularFileError(fd, st) == 0;
    bytes.clear();
    std::array<char, 16384> buffer{};
    while (ok) {
        const ssize_t n = fw::ReadRetrying(fd, buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

// Calls `each` with every part of `text` between the separators, in order.
template <class Each>
void ForEachPart(std::string_view text, char separator, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        each(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

// --- Reading what the desktop already has -------------------------------------------------

bool HasFlag(std::string_view flags, std::string_view flag) {
    bool found = false;
    ForEachPart(flags, ',', [&](std::string_view each) { found = found || each == flag; });
    return found;
}

// A globs2 line, "weight:type:glob[:flags]", by which another type claims the extension.
// Globs match names without regard to case unless flagged "cs".
bool ClaimsExtension(std::string_view line) {
    if (line.empty() || line.front() == '#') {
        return false;
    }
    const std::size_t typeStart = line.find(':');
    const std::size_t globStart =
        typeStart == std::string_view::npos ? typeStart : line.find(':', typeStart + 1);
    if (globStart == std::string_view::npos) {
        return false;
    }
    const std::string_view type = line.substr(typeStart + 1, globStart - typeStart - 1);
    const std::string_view rest = line.substr(globStart + 1);
    const std::size_t flagsStart = rest.find(':');
    const std::string_view glob = rest.substr(0, flagsStart);
    const std::string_view flags =
        flagsStart == std::string_view::npos ? std::string_view() : rest.substr(flagsStart + 1);
    if (type == kMimeType) {
        return false;
    }
    return HasFlag(flags, "cs") ? glob == kExtensionGlob
                                : fw::EqualsIgnoringCase(glob, kExtensionGlob);
}

bool ExtensionClaimedElsewhere(const DesktopRegistration::Settings& settings) {
    std::vector<fs::path> folders{settings.dataHome};
    folders.insert(folders.end(), settings.dataDirs.begin(), settings.dataDirs.end());
    std::string text;
    bool claimed = false;
    for (const fs::path& folder : folders) {
        if (!claimed && ReadRegularFile(folder / "mime" / "globs2", text)) {
            ForEachPart(text, '\n',
                        [&](std::string_view line) { claimed = claimed || ClaimsExtension(line); });
        }
    }
    return claimed;
}

// The value of one XDG_TEMPLATES_DIR line of user-dirs.dirs (shell syntax: a double-quoted
// absolute path or one starting "$HOME"), or nothing for any other line.
std::optional<fs::path> TemplatesAssignment(std::string_view line, const fs::path& home) {
    constexpr std::string_view kName = "XDG_TEMPLATES_DIR";
    constexpr std::string_view kHome = "$HOME";
    auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
    };
    skipBlanks();
    if (!line.starts_with(kName)) {
        return std::nullopt;
    }
    line.remove_prefix(kName.size());
    skipBlanks();
    if (!line.starts_with("=")) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("\"")) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    const bool underHome = line.starts_with(kHome);
    if (underHome) {
        line.remove_prefix(kHome.size());
        if (!line.starts_with("/") && !line.starts_with("\"")) {
            return std::nullopt;
        }
    } else if (!line.starts_with("/")) {
        return std::nullopt;
    }
    std::string value;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            return underHome ? fs::path(home.string() + value) : fs::path(value);
        }
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        }
        value += line[i];
    }
    return std::nullopt;  // no closing quote
}

// The user's templates folder: set in user-dirs.dirs, existing, and not the home folder
// (which is how a user switches it off). Empty when there is none.
fs::path TemplatesFolder(const DesktopRegistration::Settings& settings) {
    std::string text;
    if (settings.configHome.empty() ||
        !ReadRegularFile(settings.configHome / "user-dirs.dirs", text)) {
        return {};
    }
    std::optional<fs::path> folder;
    ForEachPart(text, '\n', [&](std::string_view line) {
        if (auto assigned = TemplatesAssignment(line, settings.home)) {
            folder = std::move(assigned);  // as in the shell, the last assignment holds
        }
    });
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec) || fs::equivalent(*folder, settings.home, ec)) {
        return {};
    }
    return *folder;
}

// --- The files -----------------------------------------------------------------------------

std::string DocumentIconName() {
    return std::string(kApplicationId) + std::string(kDocumentIconSuffix);
}

void PlanMimePackage(const Context& context, std::vector<PlannedFile>& files) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + std::string(kMimeType) + "\">\n";
    xml += "    <comment>" + std::string(kTypeComment) + "</comment>\n";
    xml += "    <icon name=\"" + DocumentIconName() + "\"/>\n";
    if (context.extensionFree) {
        xml += "    <glob pattern=\"" + std::string(kExtensionGlob) + "\"/>\n";
    }
    xml += "  </mime-type>\n</mime-info>\n";
    const fs::path path =
        context.settings.dataHome / "mime" / "packages" / (std::string(kApplicationId) + ".xml");
    files.push_back({path, std::move(xml), false, kMimeCache});
}

// Text a key file can hold as it stands: UTF-8 without control characters.
bool IsPlainText(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// A key file's string value: a backslash is doubled, a leading blank written "\s".
std::string KeyFileString(std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        escaped += c == '\\' ? std::string_view("\\\\") : std::string_view(&c, 1);
    }
    if (escaped.starts_with(' ')) {
        escaped.replace(0, 1, "\\s");
    }
    return escaped;
}

// A key file of one group; a key whose value is empty is left out.
using Key = std::pair<std::string_view, std::string>;
std::string KeyFile(std::string_view group, std::span<const Key> keys) {
    std::string text = "[" + std::string(group) + "]\n";
    for (const auto& [key, value] : keys) {
        if (!value.empty()) {
            text.append(key).append("=").append(value).append("\n");
        }
    }
    return text;
}

std::string MimeTypeList() {
    return std::string(kMimeType) + ";";
}

// A program named by its file name alone, for the desktop to find on PATH: a word that no
// reader of an entry quotes, escapes or expands.
bool IsPlainName(std::string_view name) {
    constexpr std::string_view kPlain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._+-";
    return !name.empty() && name.front() != '-' &&
           name.find_first_not_of(kPlain) == std::string_view::npos;
}

// Desktop entries split Exec at blanks outside double quotes, in which '"', '`', '$' and
// '\' take a backslash.
std::string DesktopQuoted(std::string_view path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

// How an Exec value names `program`: a plain name as it stands; an absolute path quoted by
// `quote` for the reader's splitting, with '%' doubled so that it is no field code (both
// readers expand the codes inside a quoted word), escaped as a string value. None for
// anything else, or for a path a key file cannot carry.
std::optional<std::string> CommandWord(std::string_view program,
                                       std::string (*quote)(std::string_view)) {
    if (IsPlainName(program)) {
        return std::string(program);
    }
    if (!program.starts_with('/') || !IsPlainText(program)) {
        return std::nullopt;
    }
    std::string word;
    for (const char c : quote(program)) {
        word += c;
        if (c == '%') {
            word += '%';
        }
    }
    return KeyFileString(word);
}

// A program that can be started: a plain name the desktop looks for itself; a path names an
// executable regular file.
bool IsStartable(const std::string& program) {
    struct stat st {};
    return IsPlainName(program) || (::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                                    ::access(program.c_str(), X_OK) == 0);
}

void PlanDesktopEntry(const Context& context, std::vector<PlannedFile>& files) {
    const DesktopRegistration::Settings& settings = context.settings;
    const std::optional<std::string> program = CommandWord(settings.programPath, &DesktopQuoted);
    if (!program || !IsPlainText(settings.windowClass)) {
        return;  // a path the entry cannot carry safely: better no entry than a wrong one
    }
    // %f: the desktop starts one program per file. The program opens the one file named on
    // its command line, so a list of files in one start would open only the first.
    const std::array<Key, 15> keys{{
        {"Type", "Application"},
        {"Version", "1.4"},
        {"Name", "Tarnwell"},
        {"GenericName", kGenericName.english},
        {"GenericName[ja]", kGenericName.japanese},
        {"Comment", kSummary.english},
        {"Comment[ja]", kSummary.japanese},
        {"Keywords", kKeywords.english},
        {"Keywords[ja]", kKeywords.japanese},
        {"Exec", *program + " %f"},
        {"MimeType", MimeTypeList()},
        {"Icon", kApplicationId},
        {"StartupWMClass", KeyFileString(settings.windowClass)},
        {"Terminal", "false"},
        {"Categories", kCategories},
    }};
    std::string entry = KeyFile("Desktop Entry", keys);
    const fs::path path =
        settings.dataHome / "applications" / (std::string(kApplicationId) + ".desktop");
    files.push_back({path, std::move(entry), false, kDesktopCache});
}

// Whether `path` is `folder` or lies in it, once every link in either is followed.
bool LiesIn(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    const fs::path root = ec ? fs::path() : fs::canonical(folder, ec);
    if (ec) {
        return false;
    }
    return std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first == root.end();
}

// GNOME's thumbnail factory runs each thumbnailer in a sandbox that shows it the system's
// /usr and nothing else: a thumbnailer elsewhere (a build tree, ~/.local, /opt) cannot be
// found there, and every file it was asked for is recorded as failed.
bool RunsInSandbox(const DesktopRegistration::Settings& settings) {
    const std::string& thumbnailer = settings.thumbnailerPath;
    const QString found = IsPlainName(thumbnailer)
                              ? QStandardPaths::findExecutable(QString::fromStdString(thumbnailer))
                              : QFile::decodeName(QByteArray::fromStdString(thumbnailer));
    return !found.isEmpty() &&
           LiesIn(QFile::encodeName(found).toStdString(), settings.sandboxVisible);
}

// An installed package's entry in one of the system's data folders serves every user.
bool InstalledSystemWide(const DesktopRegistration::Settings& settings, const fs::path& name) {
    std::error_code ec;
    return std::any_of(settings.dataDirs.begin(), settings.dataDirs.end(),
                       [&](const fs::path& folder) {
                           return fs::is_regular_file(folder / "thumbnailers" / name, ec);
                       });
}

// The factories find no thumbnailer on their own, and they read the entry again when it
// changes: no cache to rebuild. The user's entry is written only where it is needed and a
// sandboxed factory can run it; otherwise an entry left from an earlier start is removed.
void PlanThumbnailer(const Context& context, std::vector<PlannedFile>& files) {
    const std::string& thumbnailer = context.settings.thumbnailerPath;
    const std::string name = std::string(kApplicationId) + ".thumbnailer";
    const fs::path path = context.settings.dataHome / "thumbnailers" / name;
    const std::optional<std::string> program = CommandWord(thumbnailer, &fw::ShellQuoted);
    if (!context.installation &&
        (!program || !IsStartable(thumbnailer) || !RunsInSandbox(context.settings) ||
         InstalledSystemWide(context.settings, name))) {
        files.push_back({path, {}, false, nullptr, true});
        return;
    }
    if (!program || !IsStartable(thumbnailer)) {
        return;
    }
    const std::array<Key, 3> keys{{
        {"TryExec", KeyFileString(thumbnailer)},
        {"Exec", *program + " -s %s %i %o"},
        {"MimeType", MimeTypeList()},
    }};
    std::string entry = KeyFile("Thumbnailer Entry", keys);
    files.push_back({path, std::move(entry)});
}

// The icon `size` pixels square: at whole multiples of its drawn size every pixel is repeated,
// so it stays sharp; other sizes are scaled smoothly.
std::string PngBytes(const Icon& icon, const QImage& drawn, int size) {
    const QImage image = size % drawn.width() == 0 ? icon.picture(size / drawn.width())
                                                   : drawn.scaled(size, size, Qt::IgnoreAspectRatio,
                                                                  Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.size() != QSize(size, size) || !buffer.open(QIODevice::WriteOnly) ||
        !image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes.toStdString();
}

void PlanIcons(const Context& context, std::vector<PlannedFile>& files) {
    const fs::path theme = context.settings.dataHome / "icons" / "hicolor";
    for (const Icon& icon : kIcons) {
        const QImage drawn = icon.picture(1);
        if (drawn.isNull()) {
            continue;
        }
        const std::string name = std::string(kApplicationId) + std::string(icon.suffix) + ".png";
        for (const int size : kIconSizes) {
            std::string png = PngBytes(icon, drawn, size);
            if (png.empty()) {
                continue;
            }
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            files.push_back({theme / folder / icon.context / name, std::move(png)});
        }
    }
}

// The bytes of a new map, as the document stores it.
std::string ClearMapBytes() {
    CTarnwellDoc document;
    fw::MemoryFile file;
    fw::Archive archive(file, fw::Archive::Mode::store);
    document.Serialize(archive);
    archive.Close();
    const std::vector<std::uint8_t>& bytes = file.GetBytes();
    return {bytes.begin(), bytes.end()};
}

void PlanTemplate(const Context& context, std::vector<PlannedFile>& files) {
    // While another type claims the extension, a file made from the template would be of
    // that type.
    if (!context.extensionFree || context.templates.empty()) {
        return;
    }
    files.push_back({context.templates / kTemplateName, ClearMapBytes(), true});
}

// Every file of the registration, in the order written. Each row adds its files.
using Planner = void (*)(const Context&, std::vector<PlannedFile>&);
constexpr std::array<Planner, 5> kPlanners{{
    &PlanMimePackage,
    &PlanDesktopEntry,
    &PlanThumbnailer,
    &PlanIcons,
    &PlanTemplate,
}};

// --- Writing -------------------------------------------------------------------------------

bool HasContent(const fs::path& path, const std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) != bytes.size()) {
        return false;
    }
    std::string existing;
    return ReadRegularFile(path, existing) && existing == bytes;
}

// Creates `path` with `bytes` unless something is there already (never replacing what
// appeared meanwhile); a file that could not be written whole goes again.
bool CreateNewFile(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        return false;
    }
    const bool written = fw::WriteRetrying(fd, bytes.data(), bytes.size()) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
    }
    return written;
}

// Stores one file where its content differs, or removes it where it must be absent; true
// when it was written or removed.
bool Store(const PlannedFile& file) {
    if (file.absent) {
        return ::unlink(file.path.c_str()) == 0;
    }
    struct stat st {};
    if (file.keepExisting ? ::lstat(file.path.c_str(), &st) == 0
                          : HasContent(file.path, file.bytes)) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(file.path.parent_path(), ec);
    if (file.keepExisting) {
        return CreateNewFile(file.path, file.bytes);
    }
    fw::ReplacingFile out(file.path.string());
    out.Write(file.bytes.data(), file.bytes.size());
    out.Commit();
    return true;
}

bool Older(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Whether `tool` has to rebuild its cache: one of its files was just written, or the cache
// is missing or older than one of them (a run that was cut short).
bool NeedsRebuild(const Tool& tool, const std::vector<PlannedFile>& files,
                  const std::vector<bool>& written, const fs::path& dataHome) {
    std::optional<struct timespec> newest;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].tool != &tool) {
            continue;
        }
        if (written[i]) {
            return true;
        }
        struct stat st {};
        if (::stat(files[i].path.c_str(), &st) == 0 && (!newest || Older(*newest, st.st_mtim))) {
            newest = st.st_mtim;
        }
    }
    if (!newest) {
        return false;
    }
    struct stat cache {};
    const fs::path cachePath = dataHome / tool.folder / tool.cache;
    return ::stat(cachePath.c_str(), &cache) != 0 || Older(cache.st_mtim, *newest);
}

void RunTools(const DesktopRegistration::Settings& settings, const std::vector<PlannedFile>& files,
              const std::vector<bool>& written, DesktopRegistration::Result& result) {
    if (!settings.runner) {
        return;
    }
    for (const Tool& tool : kTools) {
        if (!NeedsRebuild(tool, files, written, settings.dataHome)) {
            continue;
        }
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool.program));
        const fs::path folder = settings.dataHome / tool.folder;
        std::error_code ec;
        if (program.isEmpty() || !fs::is_directory(folder, ec)) {
            continue;
        }
        try {
            settings.runner(QFile::encodeName(program).toStdString(), {folder.string()});
            result.toolsRun.emplace_back(tool.program);
        } catch (...) {
            // A tool that cannot be started leaves the caches as they are.
        }
    }
}

fs::path AbsoluteOr(const char* value, const fs::path& fallback) {
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    return fallback;
}

fs::path HomeOfUser() {
    std::array<char, 4096> buffer{};
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    return AbsoluteOr(found->pw_dir, {});
}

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
    const Context context{settings, true, {}, true};
    std::vector<PlannedFile> planned;
    for (const Planner plan : kPlanners) {
        plan(context, planned);
    }
    std::vector<InstalledFile> files;
    for (PlannedFile& file : planned) {
        if (!file.absent) {
            files.emplace_back(std::move(file.path), std::move(file.bytes));
        }
    }
    return files;
}

DesktopRegistration::Settings DesktopRegistration::FromEnvironment(const Environment& env) {
    Settings settings;
    settings.home = AbsoluteOr(env("HOME"), {});
    if (settings.home.empty()) {
        settings.home = HomeOfUser();
    }
    const bool hasHome = !settings.home.empty();
    settings.dataHome =
        AbsoluteOr(env("XDG_DATA_HOME"), hasHome ? settings.home / ".local" / "share" : fs::path());
    settings.configHome =
        AbsoluteOr(env("XDG_CONFIG_HOME"), hasHome ? settings.home / ".config" : fs::path());
    const char* dirs = env("XDG_DATA_DIRS");
    std::string_view list = dirs != nullptr && dirs[0] != '\0' ? dirs : kDefaultDataDirs;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view dir = list.substr(0, colon);
        if (dir.starts_with('/')) {
            settings.dataDirs.emplace_back(dir);
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return settings;
}

DesktopRegistration::Runner DesktopRegistration::WaitingRunner() {
    return [](const std::string& program, const std::vector<std::string>& arguments) {
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        const int error =
            ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            return;
        }
        // A tool that hangs is left to end by itself rather than holding the exit.
        const auto deadline = std::chrono::steady_clock::now() + kToolPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            const pid_t ended = ::waitpid(pid, nullptr, WNOHANG);
            if (ended == pid || (ended < 0 && errno != EINTR)) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
}

DesktopRegistration::Result DesktopRegistration::Run() const noexcept {
    Result result;
    try {
        if (m_settings.dataHome.empty()) {
            return result;
        }
        const Context context{m_settings, !ExtensionClaimedElsewhere(m_settings),
                              TemplatesFolder(m_settings)};
        std::vector<PlannedFile> files;
        for (const Planner plan : kPlanners) {
            try {
                plan(context, files);
            } catch (...) {
                // A row that cannot be planned is left out; the others still go ahead.
            }
        }
        std::vector<bool> written(files.size(), false);
        for (std::size_t i = 0; i < files.size(); ++i) {
            try {
                written[i] = Store(files[i]);
            } catch (...) {
                // A file that cannot be written stays as it was.
            }
            if (written[i]) {
                (files[i].absent ? result.removed : result.written).push_back(files[i].path);
            }
        }
        RunTools(m_settings, files, written, result);
    } catch (...) {
        // Start-up goes on whatever happened here.
    }
    return result;
}
