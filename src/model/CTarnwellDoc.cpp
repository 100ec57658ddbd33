/*
 * Keeps the map being edited and moves it between memory, the map file and the XML export.
 * Serialize does loading and saving, with the byte conversion left to MapFormats. The export
 * command runs from OnCmdMsg through kCommandMap to OnFileExportXml, and then to
 * ExportXmlReporting, which returns a failure as a value instead of throwing it.
 */
#include "CTarnwellDoc.h"

#include <array>
#include <cerrno>
#include <exception>
#include <new>
#include <span>
#include <utility>

#include "framework/Archive.h"
#include "framework/Exception.h"
#include "framework/SaveLoadMessage.h"
#include "framework/StandardIds.h"
#include "framework/UiServices.h"
#include "framework/WinApp.h"
#include "framework/file/ReplacingFile.h"
#include "model/MapFormats.h"
#include "res/Resource.h"

namespace {

constexpr std::array<fw::CommandEntry<CTarnwellDoc>, 1> kCommandMap{{
    {ID_FILE_EXPORT_XML, ID_FILE_EXPORT_XML, &CTarnwellDoc::OnFileExportXml, nullptr},
}};

}  // namespace

bool CTarnwellDoc::OnNewDocument() {
    if (!Document::OnNewDocument()) {
        return false;
    }
    m_map.fill(false);
    return true;
}

void CTarnwellDoc::DeleteContents() {
    m_map.fill(false);
}

void CTarnwellDoc::Serialize(fw::Archive& archive) {
    if (archive.IsStoring()) {
        const MapFileBytes bytes = EncodeMapFile(m_map);
        archive.Write(bytes.data(), bytes.size());
        return;
    }
    MapFileBytes bytes{};
    const std::size_t read = archive.Read(bytes.data(), bytes.size());
    // Decoding comes before the length check, so a short file still sets the cells it has. The
    // bytes 1, 0, 7 set cells 0 and 2, clear cell 1 and leave cells 3 to 899 as they were.
    DecodeMapFile(std::span(bytes).first(read), m_map);
    if (read < bytes.size()) {
        archive.ThrowEndOfFile();
    }
}

std::string CTarnwellDoc::FormatXml() const {
    return FormatMapXml(m_map);
}

bool CTarnwellDoc::ExportXml(std::string path) const {
    try {
        return !ExportXmlReporting(std::move(path)).has_value();
    } catch (const std::bad_alloc&) {
        return false;  // not even the failure could be described
    }
}

std::optional<fw::FileException> CTarnwellDoc::ExportXmlReporting(std::string path) const {
    try {
        // The file is opened before the text is built. Commit must come last: an exception from
        // FormatXml or Write skips it, and the file already at the path stays.
        fw::ReplacingFile file(std::move(path));
        const std::string text = FormatXml();
        file.Write(text.data(), text.size());
        file.Commit();
        return std::nullopt;
    } catch (const fw::FileException& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        // The empty name needs no memory, which has just run out.
        return fw::FileException(fw::FileException::genericException, ENOMEM, std::string());
    }
}

bool CTarnwellDoc::OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) {
    if (fw::DispatchCommandMap<CTarnwellDoc>(*this, kCommandMap, id, kind, ui)) {
        return true;
    }
    return Document::OnCmdMsg(id, kind, ui);
}

void CTarnwellDoc::OnFileExportXml(fw::CommandId /*id*/) {
    fw::WinApp* app = GetApp();
    if (app == nullptr) {
        return;
    }
    fw::UiServices::FileDialogRequest request;
    request.save = true;
    request.filters = {{"Grimhold Map ﾌｧｲﾙ(*.xml)", "*.xml"}};
    request.defaultExtension = "xml";
    request.flags = fw::UiServices::hideReadOnly | fw::UiServices::overwritePrompt;
    const std::optional<std::string> path = app->GetUi().PromptFileName(request);
    if (!path) {
        return;
    }
    // The path is copied, not moved, because the message below still names it.
    if (const auto failure = ExportXmlReporting(*path)) {
        const std::optional<std::string> text = fw::SaveLoadMessage(
            *path, std::make_exception_ptr(*failure), AFX_IDP_FAILED_TO_SAVE_DOC);
        app->DoMessageBox(text.value_or(std::string()), fw::UiServices::Buttons::ok,
                          fw::UiServices::Icon::exclamation);
    }
}
