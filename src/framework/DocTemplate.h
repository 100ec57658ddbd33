#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CmdTarget.h"

namespace fw {

class Document;
class Frame;
class WinApp;

// The one document, frame and view of a single-document program, and how each New and
// Open puts a document in place. It creates the document and the frame (which creates its
// view) once, on first use, and reuses them after that.
class SingleDocTemplate : public CmdTarget {
  public:
    // The fields of the template string, separated by "\n".
    enum DocStringIndex {
        windowTitle = 0,
        docName = 1,
        fileNewName = 2,
        filterName = 3,
        filterExt = 4,
        regFileTypeId = 5,
        regFileTypeName = 6,
    };

    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    // Creates the frame and its view for `document`; null when the window cannot be made.
    using FrameFactory = std::function<std::unique_ptr<Frame>(SingleDocTemplate&, Document&)>;

    // `docString` is the text of the template's string resource.
    SingleDocTemplate(unsigned resourceId, const std::string& docString,
                      DocumentFactory createDocument, FrameFactory createFrame);
    ~SingleDocTemplate() override;

    unsigned GetResourceId() const noexcept { return m_resourceId; }
    // The field, or empty when the string has fewer fields.
    std::string GetDocString(DocStringIndex index) const;

    // Set when the application takes the template.
    void SetApp(WinApp* app) noexcept { m_app = app; }
    WinApp* GetApp() const noexcept { return m_app; }

    // The extension of the template's files, with its dot: the first entry of the filter
    // extension field (entries are separated by ';'), ".twl" here.
    std::string GetFilterExtension() const;

    // How well a file fits the template, worst first. With one template every file is
    // attempted, whatever its extension.
    enum class Confidence { maybeForeign, maybeNative, yesAlreadyOpen };
    // yesAlreadyOpen when the document's file is the file at `path` (the same file, never a
    // name compared without letter case); maybeNative for the template's extension (in any
    // case); maybeForeign otherwise, which is still attempted.
    Confidence MatchDocType(const std::string& path) const;

    // With no path: the document becomes a new, untitled map. With a path: opens that file
    // into the document. The first call creates the document and the frame (the frame
    // becomes the application's main window); if either cannot be made it shows
    // "空のドキュメントの作成に失敗しました。" and returns null. Later calls first ask
    // SaveModified. Every New and Open that completes ends with the frame's initial update.
    // Returns the document, or null when nothing was put in place.
    Document* OpenDocumentFile(const std::optional<std::string>& path, bool makeVisible);

    // Title of a new document: the template's document name, or "無題" when it is empty.
    void SetDefaultTitle(Document& document) const;

    Document* GetDocument() const noexcept { return m_document.get(); }
    Frame* GetFrame() const noexcept { return m_frame.get(); }

    // Destroys the frame and the document (at exit, or when the first open fails).
    void CloseAllDocuments();

  private:
    bool CreateDocumentAndFrame();
    // Reads `path` into `document`; on failure restores or resets it (or, for a document
    // just created, closes it with its frame). True when the file was read.
    bool OpenInto(Document& document, const std::string& path, bool created);
    // The frame's initial update; the first frame shown follows the start-up show command.
    void InitialUpdate(Document& document, bool makeVisible);

    unsigned m_resourceId;
    std::array<std::string, 7> m_fields;
    DocumentFactory m_createDocument;
    FrameFactory m_createFrame;
    WinApp* m_app = nullptr;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<Frame> m_frame;
    bool m_frameShown = false;  // whether the current frame has had a visible initial update
};

}  // namespace fw
