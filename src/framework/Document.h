#pragma once

#include <optional>
#include <string>

#include "CmdTarget.h"

namespace fw {

class Archive;
class SingleDocTemplate;
class WinApp;

// The base of a document: the state that the file commands keep for it (path name, title,
// modified flag) and the operations that they call around its own content.
class Document : public CmdTarget {
  public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() override = default;

    // Writes the content to a storing archive or reads it from a loading one.
    virtual void Serialize(Archive& archive) = 0;

    virtual bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Empties the content; the base holds none, so it does nothing.
    virtual void DeleteContents() {}

    // Puts a new, untitled document in place: DeleteContents, an empty path name and a
    // clear modified flag. Returns false when the document could not be made new.
    virtual bool OnNewDocument();

    // Reads the file at `path` into the document and reports its own failures; false when
    // nothing usable was read. The base reads nothing: it says that the document could not
    // be opened and leaves the modified flag as it is.
    virtual bool OnOpenDocument(const std::string& path);

    // The save-changes prompt: true when the caller may go on (not modified, saved, or the
    // user chose not to save), false when it abandons its action (Cancel, or the save did
    // not happen).
    virtual bool SaveModified();
    // Save: the file of the path name, or Save As when there is none. True once saved.
    virtual bool DoFileSave();
    // Saves to `path`, or with none asks for one first. True once saved. The base cannot
    // write: it says that the document could not be saved.
    virtual bool DoSave(const std::optional<std::string>& path, bool replace = true);

    // The full path of the file the document was read from or saved to; empty if none.
    const std::string& GetPathName() const noexcept { return m_pathName; }
    // Stores the full path, takes the title from its display name and, with `addToMru`,
    // puts the path at the top of the recent-file list.
    virtual void SetPathName(const std::string& path, bool addToMru = true);
    const std::string& GetTitle() const noexcept { return m_title; }
    // Stores the title and has the frame compose its caption again.
    virtual void SetTitle(const std::string& title);

    // The template that created the document; commands the document does not answer go on
    // to it. Null for a document outside any template.
    SingleDocTemplate* GetDocTemplate() const noexcept { return m_docTemplate; }
    void SetDocTemplate(SingleDocTemplate* docTemplate) noexcept { m_docTemplate = docTemplate; }
    // The application of the template; null outside any template or application. Every
    // message of the document goes through it.
    WinApp* GetApp() const noexcept;

    // The document's own commands (Save, Save As, Close), then the template's.
    bool OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) override;

    void OnFileSave(CommandId id);
    void OnFileSaveAs(CommandId id);
    void OnFileClose(CommandId id);

  private:
    SingleDocTemplate* m_docTemplate = nullptr;
    std::string m_pathName;
    std::string m_title;
    bool m_modified = false;
};

}  // namespace fw
