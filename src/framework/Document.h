#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "CmdTarget.h"
#include "FileIdentity.h"

namespace fw {

class Archive;
class File;
class ReplacingFile;
class SingleDocTemplate;
class UiServices;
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
    // clear modified flag; no file is remembered. Returns false when the document could not
    // be made new.
    virtual bool OnNewDocument();

    // Reads the map from the file at `path`: the file is opened for reading, the content
    // deleted, the modified flag set, and Serialize runs on a loading archive unless the file
    // is empty; then the flag is cleared. Every failure is reported here. False when
    // nothing was read; the flag is still set then if reading had begun. Once read, the
    // file's identity as it was before the read is the one remembered.
    virtual bool OnOpenDocument(const std::string& path);
    // How a file is opened. writeChosenName writes as write does, to a name just chosen in
    // the Save As dialog: a failure that leaves part of the map at that name removes it.
    enum class FileAccess { read, write, writeChosenName };

    // Writes the document to the file at `path`, opened with `access` (one of the two
    // writing ones), through a storing archive and clears the modified flag; the identity
    // of the file written is then the one remembered. Every failure is reported here; the
    // document is unchanged then.
    virtual bool OnSaveDocument(const std::string& path, FileAccess access = FileAccess::write);

    // Opens the file: for reading with a shared lock, for writing through a temporary file
    // that replaces the target on release. Raises FileException.
    virtual std::unique_ptr<File> GetFile(const std::string& path, FileAccess access);
    // Closes the file, which commits what was written; with `abort`, closes it without
    // committing (never raises then).
    virtual void ReleaseFile(File& file, bool abort);
    // Shows the one message for a failed read or write, SaveLoadMessage's text with the full
    // path, if it has one: OK, exclamation icon.
    virtual void ReportSaveLoadException(const std::string& path, const std::exception_ptr& error,
                                         bool saving, unsigned defaultId);

    // The save-changes prompt: true when the caller may go on (not modified, saved, or the
    // user chose not to save), false when it abandons its action (Cancel, or the save did
    // not happen).
    virtual bool SaveModified();
    // Save: to the file of the path name, or Save As proposing it when there is none, the
    // file is read-only or its attributes cannot be read. True once saved.
    virtual bool DoFileSave();
    // Saves to `path`, or with none asks for one in the Save As dialog first (proposing the
    // path name, or the title with the template's extension). True once saved, with the
    // path name, title and recent list following the file. A failed save to a name chosen
    // in the dialog deletes what it wrote there only when it wrote the target directly
    // (FileAccess::writeChosenName).
    // A target that is the file of the path name, changed by another program since the
    // document read or wrote it, is replaced only after the user agreed; No leaves that file
    // as it is and the document modified, and returns false as a cancel does. A file gone
    // from there meanwhile is written again without asking.
    virtual bool DoSave(const std::optional<std::string>& path, bool replace = true);

    // When the document's window is active again: deals once with each change that another
    // program made to the file of the path name since the document read or wrote it (a path
    // name set without either is not looked at). Unmodified, the document reads the file
    // again (ReloadDocument), without a prompt; a file gone from there is reported so, once.
    // Modified, it asks whether to discard its changes and read the file again; No keeps
    // them, still modified, and a gone file asks nothing (Save writes it again).
    virtual void CheckFileOnDisk();
    // Reads the file of the path name again in place of the content, keeping the path name,
    // title and recent list, and repaints the views. A file that does not load is reported
    // as Open reports it, and the content and modified flag stay as they were. True once
    // read.
    bool ReloadDocument();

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
    // The application's UI services; null outside any application.
    UiServices* GetUi() const noexcept;

    // Repaints every view of the document as a whole.
    void UpdateAllViews();

    // The document's own commands (Save, Save As, Close), then the template's.
    bool OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) override;

    void OnFileSave(CommandId id);
    void OnFileSaveAs(CommandId id);
    void OnFileClose(CommandId id);

  protected:
    // Opens the file for writing (`access` one of the two writing ones) as GetFile does.
    // Raises FileException.
    virtual std::unique_ptr<ReplacingFile> OpenReplacingFile(const std::string& path,
                                                             FileAccess access);

  private:
    // The name that prompts give the document: the display name of its file, else its
    // title, else "無題".
    std::string PromptName(WinApp& app) const;
    // A Yes/No question about the document's file, string `textId` with the name for %1:
    // true for Yes. False when nobody can be asked.
    bool AskAboutFile(unsigned textId);
    // Before writing `target`: false unless it may be replaced (see DoSave).
    bool ConfirmReplacingChangedFile(const std::string& target);
    // The file as the document has just read or written it.
    void RememberFile(const std::optional<FileIdentity>& identity);

    SingleDocTemplate* m_docTemplate = nullptr;
    std::string m_pathName;
    std::string m_title;
    bool m_modified = false;
    std::optional<FileIdentity> m_fileIdentity;  // the file as last read or written
    // The file as last looked at: a change is dealt with once, not at every look.
    std::optional<FileIdentity> m_seenIdentity;
    bool m_checkingFile = false;  // a check is asking or reading; one nested in it does nothing
};

}  // namespace fw
