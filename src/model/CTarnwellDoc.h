#pragma once

#include <optional>
#include <string>

#include "CellMap.h"
#include "framework/Document.h"
#include "framework/FileException.h"

// The map being edited. Its file is the 900 cells, one byte each in index order.
class CTarnwellDoc : public fw::Document {
  public:
    // All cells clear, the border ring included.
    CTarnwellDoc() = default;

    // The base's new document, then every cell clear.
    bool OnNewDocument() override;
    // Every cell clear: so a map opened from an empty file, which is not read at all, is a
    // clear map and not what was on screen before.
    void DeleteContents() override;

    // Storing writes the map file (EncodeMapFile), 900 bytes. Loading reads 900 bytes
    // (DecodeMapFile) and ignores what follows; a short file raises the archive's end of file
    // with the cells before it already read.
    void Serialize(fw::Archive& archive) override;

    // The export for the game: FormatMapXml of the cells.
    std::string FormatXml() const;

    // Writes FormatXml() to `path` through a temporary file that replaces the file there
    // only once complete. False when the file cannot be opened or any write fails.
    bool ExportXml(std::string path) const;
    // The same export, telling why it failed: the file failure, or nothing once written.
    // A failure without a file name (memory exhausted) concerns `path`.
    std::optional<fw::FileException> ExportXmlReporting(std::string path) const;

    // The export command, then the base's commands.
    bool OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) override;

    // Asks for the export file in the Save dialog and writes it there; a failure is shown
    // with the file-error text that names the chosen path.
    void OnFileExportXml(fw::CommandId id);

    // Read by the view to draw; one element at a time negated by the view while editing.
    CellMap m_map{};
};
