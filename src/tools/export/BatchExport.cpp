#include "BatchExport.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "framework/PathName.h"
#include "framework/file/ReplacingFile.h"
#include "framework/file/ReplacingGroup.h"
#include "model/MapFormats.h"
#include "tools/DiagnosticName.h"
#include "tools/MapLoading.h"
#include "tools/ToolText.h"

namespace {

// Why an output is not written, %1 its full path.
constexpr std::string_view kAlreadyExists =
    "%1 は既にあります。置き換えるには -f を付けてください。";
constexpr std::string_view kSameAsInput =
    "%1 は入力ファイルそのものです。-f を付けても置き換えません。";
constexpr std::string_view kWrittenTwice =
    "%1 にはこの実行で既に書き出しました。-f を付けても置き換えません。";

// Where an output lands, the same for every name that leads there: the identity of its
// folder and its name in it once a link at the end is followed.
struct OutputPlace {
    dev_t device;
    ino_t folder;
    std::string name;
    bool operator<(const OutputPlace& other) const {
        return std::tie(device, folder, name) < std::tie(other.device, other.folder, other.name);
    }
};

// The identities of the folders that a chunk's outputs go to, each looked up once: nothing
// for a folder that is not there.
using FolderIds = std::unordered_map<std::string, std::optional<std::pair<dev_t, ino_t>>>;

// Where `target`, an output's full path with its links followed, lands. Nothing when the
// folder is not there: no output can be written into it anyway.
std::optional<OutputPlace> PlaceOf(const std::string& target, FolderIds& folders) {
    const std::string folder = fw::FolderOf(target);
    auto known = folders.find(folder);
    if (known == folders.end()) {
        struct stat st {};
        known = folders
                    .emplace(folder, ::stat(folder.c_str(), &st) == 0
                                         ? std::optional(std::pair(st.st_dev, st.st_ino))
                                         : std::nullopt)
                    .first;
    }
    if (!known->second) {
        return std::nullopt;
    }
    const auto [device, inode] = *known->second;
    return OutputPlace{device, inode, target.substr(target.find_last_of('/') + 1)};
}

// An output that a round writes: its full path, whether something was at its name when it
// was looked at, and once written, its temporary file waiting for the rename (none when the
// write failed, or once aborted).
struct Pending {
    std::size_t input;
    std::string output;
    bool named;
    std::unique_ptr<fw::ReplacingFile> file;
};

// Descriptors kept free for all else: the standard streams, the input being read, a folder
// being synced.
constexpr std::uint64_t kOtherFiles = 32;

// The processors that this program may run on.
std::size_t UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<std::size_t>(std::max(CPU_COUNT(&set), 1));
    }
    return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}

// Runs work(0) .. work(count - 1), each once, in up to `threads` threads: this one and
// helpers. The helpers start with this thread's signal mask, so a stop that the caller
// defers waits for them too; a helper that cannot be started leaves its share to the
// others. The first exception that any work raises is raised here once all have ended.
template <typename Work>
void RunInThreads(std::size_t count, std::size_t threads, const Work& work) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto run = [&] {
        try {
            for (std::size_t n = next++; n < count; n = next++) {
                work(n);
            }
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure) {
                failure = std::current_exception();
            }
            next = count;
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t n = 1; n < threads; ++n) {
            try {
                helpers.emplace_back(run);
            } catch (const std::system_error&) {
                break;
            } catch (const std::bad_alloc&) {
                break;
            }
        }
        run();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

fw::FileException OutOfMemory() {
    return fw::FileException(fw::FileException::genericException, ENOMEM, std::string());
}

}  // namespace

std::string OutputPathFor(const std::string& input, const std::optional<std::string>& folder) {
    const std::filesystem::path in(input);
    std::filesystem::path name = in.filename();
    name.replace_extension(".xml");
    return ((folder ? std::filesystem::path(*folder) : in.parent_path()) / name).string();
}

std::optional<std::string> OutputFolderFailure(const std::string& folder) {
    const std::string fullPath = FullPath(folder);
    struct stat st {};
    if (::stat(fullPath.c_str(), &st) != 0) {
        return FileFailureText(fw::FileException::FromErrno(errno, fullPath, true), fullPath);
    }
    if (!S_ISDIR(st.st_mode)) {
        return FileFailureText(fw::FileException::FromErrno(ENOTDIR, fullPath, true), fullPath);
    }
    return std::nullopt;
}

std::size_t BatchExport::ChunkSizeFor(std::uint64_t openFiles) {
    const std::uint64_t room = openFiles > kOtherFiles ? (openFiles - kOtherFiles) / 2 : 1;
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(room, 1, kLargestChunk));
}

std::size_t BatchExport::AllowLargestChunk() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return ChunkSizeFor(0);
    }
    const rlim_t wanted = kOtherFiles + 2 * kLargestChunk;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        const rlimit raised{std::min(wanted, limit.rlim_max), limit.rlim_max};
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    return ChunkSizeFor(limit.rlim_cur == RLIM_INFINITY ? wanted : limit.rlim_cur);
}

std::size_t BatchExport::FileIdHash::operator()(const FileId& id) const noexcept {
    return std::hash<ino_t>()(id.inode) ^ (std::hash<dev_t>()(id.device) << 1);
}

BatchExport::BatchExport(std::optional<std::string> outputFolder, bool force) : m_force(force) {
    // Read once, not for every input.
    m_currentFolder = fw::CurrentFolder();
    // Made full once, not for every output.
    if (outputFolder) {
        m_outputFolder = FullPathOf(*outputFolder);
    }
}

std::vector<std::optional<std::string>> BatchExport::ExportChunk(
    std::span<const std::string> inputs) {
    std::vector<std::optional<std::string>> results(inputs.size());
    std::vector<std::size_t> round(inputs.size());
    std::iota(round.begin(), round.end(), std::size_t{0});
    // The first input of a round is never left for later, so every round takes one at least.
    while (!round.empty()) {
        round = ExportRound(inputs, round, results);
    }
    return results;
}

// The state of one round: where its outputs go and what waits for the sync and commit.
struct BatchExport::Round {
    // A second write to a place or file of this round would see the first not yet in
    // place (and an existing file still locked by it): it waits for the next round, which
    // then finds what a run one input at a time would find.
    std::set<OutputPlace> places;
    FolderIds folderIds;
    std::unordered_set<FileId, FileIdHash> replaced;
    std::vector<Pending> pending;
    std::vector<std::size_t> later;
};

std::vector<std::size_t> BatchExport::ExportRound(
    std::span<const std::string> inputs, const std::vector<std::size_t>& round,
    std::vector<std::optional<std::string>>& results) {
    Round state;
    state.pending.reserve(round.size());
    for (const std::size_t n : round) {
        Admit(inputs[n], n, state, results);
    }
    static const std::size_t processors = UsableProcessors();
    std::vector<Pending>& pending = state.pending;
    const std::size_t threads = std::min(
        {kMostWorkers, processors, (pending.size() + kInputsPerWorker - 1) / kInputsPerWorker});
    RunInThreads(pending.size(), threads, [&](std::size_t n) {
        Pending& p = pending[n];
        p.file = WriteOutput(inputs[p.input], p.output, p.named, results[p.input]);
    });
    // Every file reaches the disk before any takes its name.
    RunStep(state, results, fw::ReplacingGroup::SyncContents);
    // The files keep their identity as they take their names.
    std::vector<std::optional<FileId>> identities(state.pending.size());
    for (std::size_t n = 0; n < state.pending.size(); ++n) {
        FileId id{};
        const Pending& p = state.pending[n];
        if (p.file && p.file->GetIdentity(id.device, id.inode)) {
            identities[n] = id;
        }
    }
    RunStep(state, results, fw::ReplacingGroup::CommitAll);
    FinishRound(state, identities);
    return std::move(state.later);
}

void BatchExport::Admit(const std::string& input, std::size_t n, Round& round,
                        std::vector<std::optional<std::string>>& results) const {
    const std::string output = FullPathOf(OutputPathFor(input, m_outputFolder));
    // One look at the name tells a new output, the usual case, from all else.
    OutputLook look;
    look.named = ::lstat(output.c_str(), &look.st) == 0;
    look.link = look.named && S_ISLNK(look.st.st_mode);
    look.exists = look.named && (!look.link || ::stat(output.c_str(), &look.st) == 0);
    if (auto refusal = Refusal(input, output, look.exists ? &look.st : nullptr)) {
        results[n] = std::move(refusal);
        return;
    }
    // `output` is full already: only a link has somewhere else to lead.
    const std::optional<OutputPlace> place =
        PlaceOf(look.link ? fw::ResolveLinks(output) : output, round.folderIds);
    const FileId target{look.st.st_dev, look.st.st_ino};
    if ((place && round.places.contains(*place)) ||
        (look.exists && round.replaced.contains(target))) {
        round.later.push_back(n);
        return;
    }
    // Taken whether or not the write then succeeds: a later input for the same place waits
    // for the next round, which finds what this one left there, as one at a time would.
    if (place) {
        round.places.insert(*place);
    }
    if (look.exists) {
        round.replaced.insert(target);
    }
    round.pending.push_back(Pending{n, output, look.named, nullptr});
}

std::unique_ptr<fw::ReplacingFile> BatchExport::WriteOutput(
    const std::string& input, const std::string& output, bool named,
    std::optional<std::string>& failure) const {
    MapLoad load = LoadFullPath(FullPathOf(input));
    if (!load.cells) {
        failure = std::move(load.failure);
        return nullptr;
    }
    // A new output was looked at just now: nothing was there.
    using Existing = fw::ReplacingFile::Existing;
    const auto existing = m_force ? Existing::replace : named ? Existing::refuse : Existing::absent;
    try {
        auto file = std::make_unique<fw::ReplacingFile>(output, existing,
                                                        fw::ReplacingFile::Litter::leftToCaller);
        FileId folder{};
        if (file->GetFolderIdentity(folder.device, folder.inode) && FirstOutputIn(folder)) {
            file->RemoveStaleTemporaryFiles();
        }
        const std::string text = FormatMapXml(*load.cells);
        file->Write(text.data(), text.size());
        return file;
    } catch (const fw::FileException& error) {
        failure = FailureText(error, output);
    } catch (const std::bad_alloc&) {
        failure = FailureText(OutOfMemory(), output);
    }
    return nullptr;
}

template <typename Step>
void BatchExport::RunStep(Round& round, std::vector<std::optional<std::string>>& results,
                          const Step& step) const {
    std::vector<fw::ReplacingFile*> files;
    std::vector<Pending*> owners;
    for (Pending& p : round.pending) {
        if (p.file) {
            files.push_back(p.file.get());
            owners.push_back(&p);
        }
    }
    try {
        const auto failures = step(std::span<fw::ReplacingFile* const>(files));
        for (std::size_t n = 0; n < owners.size(); ++n) {
            if (failures[n]) {
                results[owners[n]->input] = FailureText(*failures[n], owners[n]->output);
                owners[n]->file.reset();
            }
        }
    } catch (const std::bad_alloc&) {
        for (Pending* p : owners) {
            results[p->input] = FailureText(OutOfMemory(), p->output);
            p->file.reset();
        }
    }
}

void BatchExport::FinishRound(Round& round, const std::vector<std::optional<FileId>>& identities) {
    std::unordered_set<FileId, FileIdHash> synced;  // each folder once
    std::vector<WrittenFiles::Id> written;
    for (std::size_t n = 0; n < round.pending.size(); ++n) {
        Pending& p = round.pending[n];
        if (!p.file) {
            continue;
        }
        FileId folder{};
        if (!p.file->GetFolderIdentity(folder.device, folder.inode) ||
            synced.insert(folder).second) {
            p.file->SyncFolder();
        }
        p.file.reset();
        struct stat st {};
        if (identities[n]) {
            written.emplace_back(identities[n]->device, identities[n]->inode);
        } else if (::stat(p.output.c_str(), &st) == 0) {
            written.emplace_back(st.st_dev, st.st_ino);
        }
    }
    m_written.Add(std::move(written));
}

std::optional<std::string> BatchExport::Refusal(const std::string& input, const std::string& output,
                                                const struct ::stat* st) const {
    // Only an output that exists can be the input or an earlier result.
    if (st == nullptr) {
        return std::nullopt;
    }
    struct stat inputStat {};
    if (::stat(input.c_str(), &inputStat) == 0 && inputStat.st_dev == st->st_dev &&
        inputStat.st_ino == st->st_ino) {
        return FormatToolText(kSameAsInput, output);
    }
    if (m_written.Contains({st->st_dev, st->st_ino})) {
        return FormatToolText(kWrittenTwice, output);
    }
    return std::nullopt;
}

bool BatchExport::FirstOutputIn(const FileId& folder) const {
    const std::lock_guard lock(m_clearedFoldersMutex);
    return m_clearedFolders.insert(folder).second;
}

std::string BatchExport::FullPathOf(const std::string& path) const {
    return FullPathFrom(m_currentFolder, path);
}

std::string BatchExport::FailureText(const fw::FileException& failure,
                                     const std::string& output) const {
    if (!m_force && failure.GetOsError() == EEXIST) {
        return FormatToolText(kAlreadyExists, output);
    }
    return FileFailureText(failure, output);
}
