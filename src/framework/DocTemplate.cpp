/*
 * Keeps one document and one frame and puts each New or Open into them. The first request creates
 * both through the factories, and later ones reuse them once the document agrees to give up its
 * changes. The document reads the file, and its modified flag tells this code how far a failed
 * read got. A request that succeeds ends in the frame's initial update, and teardown releases the
 * frame before the document.
 */
#include "DocTemplate.h"

#include <utility>

#include "Document.h"
#include "Frame.h"
#include "PathName.h"
#include "ResourceStrings.h"
#include "StandardIds.h"
#include "TextCase.h"
#include "UiServices.h"
#include "WinApp.h"

namespace fw {

SingleDocTemplate::SingleDocTemplate(unsigned resourceId, const std::string& docString,
                                     DocumentFactory createDocument, FrameFactory createFrame)
    : m_resourceId(resourceId),
      m_createDocument(std::move(createDocument)),
      m_createFrame(std::move(createFrame)) {
    // Splits at each newline. "\nMap" gives an empty windowTitle and "Map" as docName, and the
    // remaining fields stay empty.
    std::size_t start = 0;
    for (std::string& field : m_fields) {
        if (start > docString.size()) {
            break;
        }
        const auto end = docString.find('\n', start);
        field = docString.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // One past the size marks the end. A start equal to the size is still valid and yields the
        // empty field after a trailing newline.
        start = end == std::string::npos ? docString.size() + 1 : end + 1;
    }
}

SingleDocTemplate::~SingleDocTemplate() {
    CloseAllDocuments();
}

std::string SingleDocTemplate::GetDocString(DocStringIndex index) const {
    const auto i = static_cast<std::size_t>(index);
    return i < m_fields.size() ? m_fields[i] : std::string();
}

std::string SingleDocTemplate::GetFilterExtension() const {
    const std::string& extensions = m_fields[filterExt];
    // Without a ';' the search gives npos and the whole field is returned.
    return extensions.substr(0, extensions.find(';'));
}

SingleDocTemplate::Confidence SingleDocTemplate::MatchDocType(const std::string& path) const {
    // An untitled document has no file to compare, so it goes straight to the extension test.
    if (m_document != nullptr && !m_document->GetPathName().empty() &&
        IsSameFile(m_document->GetPathName(), path)) {
        return Confidence::yesAlreadyOpen;
    }
    return EndsWithIgnoringCase(path, GetFilterExtension()) ? Confidence::maybeNative
                                                            : Confidence::maybeForeign;
}

void SingleDocTemplate::SetDefaultTitle(Document& document) const {
    const std::string& name = m_fields[docName];
    document.SetTitle(name.empty() ? std::string(LoadString(AFX_IDS_UNTITLED)) : name);
}

bool SingleDocTemplate::CreateDocumentAndFrame() {
    if (m_createDocument) {
        m_document = m_createDocument();
    }
    if (m_document != nullptr) {
        // Set before the frame is made, so that the document can already reach its template and
        // application while the frame factory runs.
        m_document->SetDocTemplate(this);
        if (m_createFrame) {
            m_frame = m_createFrame(*this, *m_document);
        }
    }
    // Also covers a missing document, since no frame is made without one. Dropping the document
    // lets the next call try the creation again.
    if (m_frame == nullptr) {
        m_document.reset();
        if (m_app != nullptr) {
            m_app->DoMessageBox(std::string(LoadString(AFX_IDP_FAILED_TO_CREATE_DOC)));
        }
        return false;
    }
    m_frameShown = false;
    if (m_app != nullptr && m_app->GetMainWnd() == nullptr) {
        m_app->SetMainWnd(m_frame.get());
    }
    return true;
}

Document* SingleDocTemplate::OpenDocumentFile(const std::optional<std::string>& path,
                                              bool makeVisible) {
    // Decides the clean-up after a failure: a pair made by this call is destroyed, one that
    // existed before is kept.
    const bool created = m_document == nullptr;
    if (created) {
        if (!CreateDocumentAndFrame()) {
            return nullptr;
        }
    } else if (!m_document->SaveModified()) {
        return nullptr;
    }
    Document& document = *m_document;
    if (!path) {
        SetDefaultTitle(document);
        if (!document.OnNewDocument()) {
            if (created) {
                CloseAllDocuments();
            }
            return nullptr;
        }
    } else if (!OpenInto(document, *path, created)) {
        return nullptr;
    }
    InitialUpdate(document, makeVisible);
    return &document;
}

bool SingleDocTemplate::OpenInto(Document& document, const std::string& path, bool created) {
    const bool wasModified = document.IsModified();
    // Cleared so that the flag can serve as a signal: OnOpenDocument sets it just before it starts
    // reading, so after a failure a set flag means that the old content is gone.
    document.SetModifiedFlag(false);
    bool opened = false;
    {
        const WaitCursor wait(m_app != nullptr ? &m_app->GetUi() : nullptr);
        opened = document.OnOpenDocument(path);
    }
    if (opened) {
        // Only after a successful read, so a failed open changes neither the path name nor the
        // recent list.
        document.SetPathName(path, true);
        return true;
    }
    if (created) {
        // Nothing was on screen yet: the start-up that asked for this file ends.
        CloseAllDocuments();
    } else if (!document.IsModified()) {
        // The file could not even be opened, so the old content is intact and gets its own flag
        // back.
        document.SetModifiedFlag(wasModified);
    } else {
        // Reading had begun and may have overwritten part of the map: start afresh.
        SetDefaultTitle(document);
        // This also empties the path name, so a later Save cannot write the blank document over
        // the previous file.
        document.OnNewDocument();
        document.UpdateAllViews();
    }
    return false;
}

void SingleDocTemplate::InitialUpdate(Document& document, bool makeVisible) {
    if (m_frameShown || m_app == nullptr || m_app->GetShowCommand() == WinApp::ShowCommand::show) {
        // Once true it stays true for this frame. An update with makeVisible false leaves it
        // false, so the next one consults the show command again.
        m_frameShown = m_frameShown || makeVisible;
        m_frame->InitialUpdateFrame(&document, makeVisible);
        return;
    }
    // The first frame of a run that asked for no window (printing) stays hidden.
    m_frame->InitialUpdateFrame(&document, false);
    m_frame->ShowWindow(false);
}

void SingleDocTemplate::CloseAllDocuments() {
    // The application holds a plain pointer to the frame, which would dangle if it were not
    // cleared before the frame is destroyed. Another main window is left alone.
    if (m_app != nullptr && m_frame != nullptr && m_app->GetMainWnd() == m_frame.get()) {
        m_app->SetMainWnd(nullptr);
    }
    // The frame goes first because it was created with a reference to the document.
    m_frame.reset();
    m_document.reset();
}

}  // namespace fw
