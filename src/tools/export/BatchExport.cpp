#include "BatchExport.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <utility>

#include "ExportText.h"
#include "framework/FileErrorMessage.h"
#include "framework/FileException.h"
#include "model/CTarnwellDoc.h"
#include "tools/MapLoading.h"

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
        return fw::FileErrorMessage(fw::FileException::FromErrno(errno, fullPath, true), fullPath);
    }
    if (!S_ISDIR(st.st_mode)) {
        return fw::FileErrorMessage(fw::FileException::FromErrno(ENOTDIR, fullPath, true),
                                    fullPath);
    }
    return std::nullopt;
}

std::size_t BatchExport::FileIdHash::operator()(const FileId& id) const noexcept {
    return std::hash<ino_t>()(id.inode) ^ (std::hash<dev_t>()(id.device) << 1);
}

BatchExport::BatchExport(std::optional<std::string> outputFolder, bool force)
    : m_outputFolder(std::move(outputFolder)), m_force(force) {}

std::optional<std::string> BatchExport::Export(const std::string& input) {
    const std::string output = FullPath(OutputPathFor(input, m_outputFolder));
    // Only an output that exists can be the input or an earlier result; one stat tells.
    struct stat outputStat {};
    if (::stat(output.c_str(), &outputStat) == 0) {
        struct stat inputStat {};
        if (::stat(input.c_str(), &inputStat) == 0 && inputStat.st_dev == outputStat.st_dev &&
            inputStat.st_ino == outputStat.st_ino) {
            return LoadExportText(ExportText::sameAsInput, output);
        }
        if (m_written.contains(FileId{outputStat.st_dev, outputStat.st_ino})) {
            return LoadExportText(ExportText::writtenTwice, output);
        }
    }

    MapLoad load = LoadMapFile(input);
    if (!load.cells) {
        return std::move(load.failure);
    }
    CTarnwellDoc doc;
    doc.m_map = *load.cells;
    const auto existing =
        m_force ? fw::ReplacingFile::Existing::replace : fw::ReplacingFile::Existing::refuse;
    if (const auto failure = doc.ExportXmlReporting(output, existing)) {
        if (!m_force && failure->GetOsError() == EEXIST) {
            return LoadExportText(ExportText::alreadyExists, output);
        }
        return fw::FileErrorMessage(*failure, output);
    }
    if (::stat(output.c_str(), &outputStat) == 0) {
        m_written.insert(FileId{outputStat.st_dev, outputStat.st_ino});
    }
    return std::nullopt;
}
