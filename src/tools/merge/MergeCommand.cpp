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
#include "tools/MapLoading.h"
#include "tools/ToolConsole.h"

namespace {

constexpr std::string_view kExportProgramName = "tarnwell-export";

// One side of the merge as the editor loads it; nothing, with the failure reported, when it
// does not load.
std::optional<CellMap> LoadSide(const std::string& path, const ToolConsole& console) {
    MapLoad load = LoadMapFile(path);
    if (!load.cells) {
        console.Failure(load.failure);
    }
    return load.cells;
}

// The common ancestor. The editor opens an empty file as a clear map, but an empty BASE is
// how git passes a file that has none (added on both sides): merging against a clear map
// would take every set cell of either side, which is no merge of the two.
std::optional<CellMap> LoadBase(const std::string& path, const ToolConsole& console) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
        console.Failure(LoadMergeText(MergeText::emptyBase, FullPath(path)));
        return std::nullopt;
    }
    return LoadSide(path, console);
}

int RunMerge(const MergeOptions& options, const ToolConsole& console) {
    // Every side is loaded, so that each one that fails is named.
    const std::optional<CellMap> base = LoadBase(options.base, console);
    const std::optional<CellMap> ours = LoadSide(options.ours, console);
    const std::optional<CellMap> theirs = LoadSide(options.theirs, console);
    if (!base || !ours || !theirs) {
        return ToolConsole::kFailed;
    }
    // Saving writes the target itself only where no temporary file can take its place, and
    // a failure then leaves it cut short: OURS is only ever replaced whole.
    if (const auto failure =
            SaveMapFile(options.ours, MergeCells(*base, *ours, *theirs),
                        LoadMergeText(MergeText::folderNotWritable, FullPath(options.ours)))) {
        console.Failure(*failure);
        return ToolConsole::kFailed;
    }
    return ToolConsole::kSucceeded;
}

int RunInstall(const std::string& ownPath, const ToolConsole& console, std::ostream& out) {
    if (ownPath.empty()) {
        console.Failure(LoadMergeText(MergeText::noOwnPath));
        return ToolConsole::kFailed;
    }
    const std::string exportPath = fw::FolderOf(ownPath) + "/" + std::string(kExportProgramName);
    if (::access(exportPath.c_str(), X_OK) != 0) {
        console.Failure(LoadMergeText(MergeText::exportMissing, exportPath));
        return ToolConsole::kFailed;
    }
    std::string written = LoadMergeText(MergeText::installed);
    for (const GitSetting& setting : GitSettings(ownPath, exportPath)) {
        const int status = WriteGitSetting(setting);
        if (status != 0) {
            console.Failure(status < 0 ? LoadMergeText(MergeText::gitNotRun)
                                       : LoadMergeText(MergeText::gitFailed, setting.key));
            return ToolConsole::kFailed;
        }
        written += "    " + setting.key + " = " + setting.value + "\n";
    }
    out << written << LoadMergeText(MergeText::attributesHint) << std::flush;
    return ToolConsole::kSucceeded;
}

}  // namespace

int RunMergeCommand(std::span<const std::string> args, const std::string& ownPath,
                    std::ostream& out, std::ostream& err) {
    return RunToolProgram(kMergeProgram, args, out, err,
                          [&](const MergeOptions& options, const ToolConsole& console) {
                              return options.install ? RunInstall(ownPath, console, out)
                                                     : RunMerge(options, console);
                          });
}
