#pragma once

#include <string>

#include "CmdTarget.h"

namespace fw {

class Archive;
class SingleDocTemplate;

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

    // The full path of the file the document was read from or saved to; empty if none.
    const std::string& GetPathName() const noexcept { return m_pathName; }
    const std::string& GetTitle() const noexcept { return m_title; }
    // Stores the title and has the frame compose its caption again.
    virtual void SetTitle(const std::string& title);

    // The template that created the document; commands the document does not answer go on
    // to it. Null for a document outside any template.
    SingleDocTemplate* GetDocTemplate() const noexcept { return m_docTemplate; }
    void SetDocTemplate(SingleDocTemplate* docTemplate) noexcept { m_docTemplate = docTemplate; }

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
