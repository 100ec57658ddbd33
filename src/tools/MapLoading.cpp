#include "MapLoading.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/PathName.h"
#include "framework/SaveLoadMessage.h"
#include "framework/file/ReplacingFile.h"
#include "model/CTarnwellDoc.h"
#include "res/StringTable.h"
#include "tools/DiagnosticName.h"

namespace {

// The editor's document, outside any template: it opens and saves files with the same
// steps and keeps the one message it would have shown instead of showing it.
class LoadingDoc : public CTarnwellDoc {
  public:
    explicit LoadingDoc(const std::string& shown) : m_strShown(shown) {}

    void ReportSaveLoadException(const std::string& path, const std::exception_ptr& error,
                                 bool /*saving*/, unsigned defaultId) override {
        if (m_refused) {
            return;
        }
        // A user exception has no text of its own; a tool that shows nothing else still
        // has to say why the file did not load.
        const std::string fallback(res::LoadString(defaultId));
        m_strMessage =
            fw::SaveLoadMessage(path, error, defaultId, DiagnosticName).value_or(fallback);
        // A file failure's text names the file already; the others are bare sentences.
        bool named = false;
        const auto shown = [&](const std::string& name) {
            named = true;
            return m_strShown.empty() ? DiagnosticName(name) : m_strShown;
        };
        m_strFailure = fw::SaveLoadMessage(path, error, defaultId, shown).value_or(fallback);
        if (!named) {
            m_strFailure =
                (m_strShown.empty() ? DiagnosticName(path) : m_strShown) + ": " + m_strFailure;
        }
    }

    // Opens the file as the editor does and notes its length when reading.
    std::unique_ptr<fw::File> GetFile(const std::string& path, FileAccess access) override {
        std::unique_ptr<fw::File> file = CTarnwellDoc::GetFile(path, access);
        if (access == FileAccess::read) {
            m_nSize = file->GetLength();
        }
        return file;
    }

    // Refuses the file when it would be written in place and `m_inPlaceRefusal` is set:
    // the attempt itself decides.
    std::unique_ptr<fw::ReplacingFile> OpenReplacingFile(const std::string& path,
                                                         FileAccess access) override {
        std::unique_ptr<fw::ReplacingFile> file = CTarnwellDoc::OpenReplacingFile(path, access);
        if (m_inPlaceRefusal && file->IsWritingDirectly()) {
            file->Abort();
            m_strFailure = *m_inPlaceRefusal;
            m_refused = true;
            throw fw::UserException();
        }
        return file;
    }

    std::string m_strFailure;
    std::optional<std::string> m_inPlaceRefusal;
    bool m_refused = false;  // the save stopped on the in-place refusal
    std::string m_strMessage;
    std::optional<std::uint64_t> m_nSize;

  private:
    std::string m_strShown;
};

}  // namespace

std::string FullPath(const std::string& path) {
    return fw::MakeAbsolutePath(path).value_or(path);
}

std::string FullPathFrom(const std::string& currentFolder, const std::string& path) {
    return fw::MakeAbsolutePathFrom(currentFolder, path).value_or(path);
}

MapLoad LoadMapFile(const std::string& path, const std::string& shown) {
    return LoadFullPath(FullPath(path), shown);
}

MapLoad LoadFullPath(const std::string& fullPath, const std::string& shown) {
    LoadingDoc doc(shown);
    MapLoad result;
    if (doc.OnOpenDocument(fullPath)) {
        result.cells = doc.m_map;
    } else {
        result.failure = std::move(doc.m_strFailure);
        result.message = std::move(doc.m_strMessage);
    }
    result.size = doc.m_nSize;
    return result;
}

std::optional<std::string> SaveMapFile(const std::string& path, const CellMap& cells,
                                       const std::string& shown,
                                       const std::optional<std::string>& inPlaceRefusal) {
    LoadingDoc doc(shown);
    doc.m_map = cells;
    doc.m_inPlaceRefusal = inPlaceRefusal;
    if (doc.OnSaveDocument(FullPath(path))) {
        return std::nullopt;
    }
    return std::move(doc.m_strFailure);
}
