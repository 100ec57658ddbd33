#include "MergeCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string_view>

#include "CellMerge.h"
#include "GitSetup.h"
#include "MergeOptions.h"
#include "MergeText.h"
#include "framework/PathName.h"
#include "tools/DiagnosticName.h"
#include "tools/MapLoading.h"
#include "tools/ToolConsole.h"

namespace {

constexpr std::string_view kExportProgramName = "tarnwell-export";

// How the failures name one side of the merge: by the map's name that git gave and the
// side, since git's temporary files tell neither; empty (the file's full path) without one.
std::string SideName(const MergeOptions& options, std::string_view side) {
    if (options.name.empty()) {
        return {};
    }
    return DiagnosticName(options.name) + " (" + std::string(side) + ")";
}

// `shown`, or the full path of `path` where that is empty.
std::string Named(const std::string& path, const std::string& shown) {
    return shown.empty() ? DiagnosticName(FullPath(path)) : shown;
}

// One side of the merge as the editor loads it; nothing, with the failure reported, when it
// does not load.
std::optional<CellMap> LoadSide(const std::string& path, const std::string& shown,
                                const ToolConsole& console) {
    MapLoad load = LoadMapFile(path, shown);
    if (!load.cells) {
        console.Failure(load.failure);
    }
    return load.cells;
}

// The common ancestor. The editor opens an empty file as a clear map, but an empty BASE is
// how git passes a file that has none (added on both sides): merging against a clear map
// would take every set cell of either side, which is no merge of the two.
std::optional<CellMap> LoadBase(const std::string& path, const std::string& shown,
                                const ToolConsole& console) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
        console.Failure(LoadMergeText(MergeText::emptyBase, Named(path, shown)));
        return std::nullopt;
    }
    return LoadSide(path, shown, console);
}

int RunMerge(const MergeOptions& options, const ToolConsole& console) {
    // Every side is loaded, so that each one that fails is named.
    const std::string oursName = SideName(options, "ours");
    const std::optional<CellMap> base = LoadBase(options.base, SideName(options, "base"), console);
    const std::optional<CellMap> ours = LoadSide(options.ours, oursName, console);
    const std::optional<CellMap> theirs =
        LoadSide(options.theirs, SideName(options, "theirs"), console);
    if (!base || !ours || !theirs) {
        return ToolConsole::kFailed;
    }
    // Saving writes the target itself only where no temporary file can take its place, and
    // a failure then leaves it cut short: OURS is only ever replaced whole.
    if (const auto failure = SaveMapFile(
            options.ours, MergeCells(*base, *ours, *theirs), oursName,
            LoadMergeText(MergeText::folderNotWritable, Named(options.ours, oursName)))) {
        console.Failure(*failure);
        return ToolConsole::kFailed;
    }
    return ToolConsole::kSucceeded;
}

// Writes the settings in their order and says what it wrote (up to a failure, which it
// reports) and how to take it back.
int RunInstall(const std::string& program, const ToolConsole& console, std::ostream& out) {
    if (program.empty()) {
        console.Failure(LoadMergeText(MergeText::noOwnPath));
        return ToolConsole::kFailed;
    }
    const std::string exportProgram = ProgramBeside(program, std::string(kExportProgramName));
    if (!CanRun(exportProgram)) {
        console.Failure(LoadMergeText(MergeText::exportMissing, exportProgram));
        return ToolConsole::kFailed;
    }
    std::string written;
    for (const GitSetting& setting : GitSettings(program, exportProgram)) {
        const int status = WriteGitSetting(setting);
        if (status != 0) {
            if (!written.empty()) {
                out << LoadMergeText(MergeText::installed) << written
                    << LoadMergeText(MergeText::removalHint) << std::flush;
            }
            console.Failure(status < 0 ? LoadMergeText(MergeText::gitNotRun)
                                       : LoadMergeText(MergeText::gitFailed, setting.key));
            return ToolConsole::kFailed;
        }
        written += "    " + setting.key + " = " + setting.value + "\n";
    }
    out << LoadMergeText(MergeText::installed) << written << LoadMergeText(MergeText::removalHint)
        << LoadMergeText(MergeText::attributesHint) << std::flush;
    return ToolConsole::kSucceeded;
}

}  // namespace

int RunMergeCommand(std::span<const std::string> args, const std::string& program,
                    std::ostream& out, std::ostream& err) {
    return RunToolProgram(kMergeProgram, args, out, err,
                          [&](const MergeOptions& options, const ToolConsole& console) {
                              return options.install ? RunInstall(program, console, out)
                                                     : RunMerge(options, console);
                          });
}
