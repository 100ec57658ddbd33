/*
 * Makes the main window with its bars and its map view. Create hands LoadFrame the document and a
 * function that makes the view, while the two overrides supply the window flags and the bars.
 * Failure travels as -1 from OnCreate and as null from Create.
 */
#include "CMainFrame.h"

#include "PictureImages.h"
#include "framework/StandardIds.h"
#include "model/CTarnwellDoc.h"
#include "res/MainFrameResources.h"
#include "view/qt/CTarnwellView.h"

CMainFrame::CMainFrame(fw::SingleDocTemplate& docTemplate) : FrameWindow(docTemplate) {
    setWindowIcon(AppIcon());
}

CMainFrame::~CMainFrame() = default;

std::unique_ptr<fw::Frame> CMainFrame::Create(fw::SingleDocTemplate& docTemplate,
                                              fw::Document& document) {
    auto frame = std::make_unique<CMainFrame>(docTemplate);
    CreateContext context;
    context.document = &document;
    context.createView = [](fw::Document& viewDocument) -> fw::ViewWindow* {
        // A document of another type gets no view: the cast yields null and so does the function.
        auto* map = dynamic_cast<CTarnwellDoc*>(&viewDocument);
        return map != nullptr ? new CTarnwellView(*map) : nullptr;
    };
    if (!frame->LoadFrame(context)) {
        return nullptr;
    }
    return frame;
}

void CMainFrame::PreCreateWindow(Qt::WindowFlags& flags) {
    // The assignment below replaces whatever flags the base chose instead of adding to them.
    FrameWindow::PreCreateWindow(flags);
    // Caption, system menu, minimize and close; no maximize. The size is fixed by the view.
    flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

int CMainFrame::OnCreate(const CreateContext& context) {
    if (FrameWindow::OnCreate(context) == -1) {
        return -1;
    }
    if (!LoadToolBar(m_wndToolBar, ToolbarStrip())) {
        return -1;
    }
    m_wndToolBar.setMovable(true);
    m_wndToolBar.setFloatable(true);
    // The bars become Qt children of the window although they are members. Members are destroyed
    // before the QMainWindow base and detach themselves from their parent, so Qt does not delete
    // them a second time.
    setStatusBar(&m_wndStatusBar);
    m_wndStatusBar.setSizeGripEnabled(false);
    if (!SetIndicators(m_wndStatusBar, res::StatusIndicators())) {
        return -1;
    }
    m_wndToolBar.setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, &m_wndToolBar);
    AddControlBar(AFX_IDW_TOOLBAR, m_wndToolBar);
    AddControlBar(AFX_IDW_STATUS_BAR, m_wndStatusBar);
    return 0;
}
