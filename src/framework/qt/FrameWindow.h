#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "CommandBars.h"
#include "StatusPanes.h"
#include "framework/Frame.h"

class QImage;
class QMenu;
class QStatusBar;
class QToolBar;

namespace fw {

class AfterFirstPaint;
class SingleDocTemplate;
class ViewWindow;

// The base of a main frame: a window with the menu bar and accelerators of the installed
// resources (built by CommandBars), helpers that build the toolbar and the status bar
// (StatusPanes) from theirs, one view as its central pane, and the command routing: the view
// (which passes on to its document and that to its template), the frame itself, the
// application. Menu items are brought up to date when their popup opens, and all of them
// once the window's first picture is out (so that a screen reader reads the closed menus
// right); toolbar buttons and status panes whenever the event queue becomes empty. It asks
// before it closes, and opens the files dropped on it (FileDrop).
class FrameWindow : public QMainWindow, public Frame {
  public:
    // What the frame needs to make its view.
    struct CreateContext {
        Document* document = nullptr;
        std::function<ViewWindow*(Document&)> createView;
    };

    explicit FrameWindow(SingleDocTemplate& docTemplate);
    ~FrameWindow() override;

    // Sets the title from the template, asks PreCreateWindow for the window flags, builds
    // the menu bar, runs OnCreate, then loads the accelerators. False when OnCreate failed.
    bool LoadFrame(const CreateContext& context);

    // Frame
    void InitialUpdateFrame(Document* document, bool makeVisible) override;
    void OnUpdateFrameTitle() override;
    CmdTarget* GetActiveView() override;
    Document* GetActiveDocument() override;
    void SendCommand(CommandId id) override;
    void PostClose() override;
    void ShowWindow(bool show) override;
    void ActivateFrame() override;
    void UpdateAllViews() override;
    bool OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) override;

    ViewWindow* GetActiveViewWindow() const noexcept { return m_activeView; }
    const std::string& GetTitle() const noexcept { return m_title; }

    // Closes the window without the save-changes prompt: the desktop session is ending and
    // the user has already answered the prompt for it.
    void CloseWithoutPrompt();

    // Files dropped on the window: it becomes the active window, then each path opens in
    // turn as the Open command would (its prompt, messages and the recent-file list).
    void OnDropFiles(const std::vector<std::string>& paths);

    // The bar whose control id is `id`; null if none.
    QWidget* GetControlBar(CommandId id) const;

    // Brings the toolbar buttons (with automatic disabling) and the status panes (by their
    // update handlers only) up to date. Runs whenever the event queue becomes empty.
    void OnIdleUpdateCmdUI();

    // Brings every menu item up to date, as opening its popup would. Shown, the frame does
    // this once its first picture is out; an item's update may wait for the desktop (the
    // recent files ask its privacy setting), and that picture shows no open menu.
    void UpdateMenuBar();

    // The text that the status bar's message pane shows now.
    QString GetMessagePaneText() const;

    // Command handlers of the frame.
    void OnBarCheck(CommandId id);
    void OnUpdateControlBarMenu(CmdUI& ui);
    void OnUpdateKeyIndicator(CmdUI& ui);

  protected:
    // The window's flags; the base asks for a normal window with every title-bar button.
    virtual void PreCreateWindow(Qt::WindowFlags& flags);
    // Creates the view as the central pane; 0 on success, -1 to fail the creation.
    virtual int OnCreate(const CreateContext& context);

    // Fills `bar` with one button per item of the resources' toolbar; `strip` holds its
    // images side by side. False when the strip is smaller than the toolbar's images.
    bool LoadToolBar(QToolBar& bar, const QImage& strip);
    // The message pane (ID_SEPARATOR) showing the idle text, then one pane per indicator.
    bool SetIndicators(QStatusBar& bar, std::span<const unsigned> ids);
    // Makes `bar` the control bar with id `id`, as the bar toggles find it.
    void AddControlBar(CommandId id, QWidget& bar);

    // None: the window has no menu of its own for its bars.
    QMenu* createPopupMenu() override;
    // The document's save-changes prompt first; its Cancel keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    // When the window becomes active again, the document looks at its file (CheckFileOnDisk),
    // once the activation is over and while no modal window is open.
    void changeEvent(QEvent* event) override;
    // Drops of local files are taken from start-up on; other URLs are not.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    SingleDocTemplate& m_docTemplate;
    std::string m_title;
    ViewWindow* m_activeView = nullptr;
    CommandBars m_commandBars{*this};
    StatusPanes m_statusPanes;
    std::map<CommandId, QWidget*> m_controlBars;
    std::unique_ptr<AfterFirstPaint> m_menuUpdate;  // the first one, once shown
    bool m_inIdleUpdate = false;
    bool m_promptOnClose = true;
};

}  // namespace fw
