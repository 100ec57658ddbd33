// The floor of the start-up benchmark: a plain Qt Widgets program that shows the picture of
// the editor's first window (the same caption and icon at every size the editor offers, the
// Japanese menu bar, the toolbar of eight 16 x 15 images drawn as the editor draws them, with
// its movable handle, the status bar with its idle text and three lock-key panes, a sunken
// black 450 x 450 area, a fixed size) and does nothing else: no settings, no session bus, no
// desktop files, no command routing. What the editor pays above this program is its own.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QString>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/InterfaceFont.h"
#include "app/PictureImages.h"
#include "framework/StandardIds.h"
#include "framework/qt/ToolbarImageEngine.h"
#include "res/MainFrameResources.h"
#include "res/Pictures.h"
#include "res/Resource.h"
#include "res/StringTable.h"

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The picture as an ARGB32 image of its own pixels.
QImage Picture(const res::PictureResource& picture) {
    const std::vector<std::uint32_t> pixels = res::ToArgb32(picture);
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), picture.width, picture.height,
                  QImage::Format_ARGB32)
        .copy();
}

// The black map area inside its sunken edge.
class MapArea : public QFrame {
  public:
    MapArea() {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setAttribute(Qt::WA_OpaquePaintEvent);
        const int edge = 2 * frameWidth();
        setFixedSize(450 + edge, 450 + edge);
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        drawFrame(&painter);
        painter.fillRect(contentsRect(), Qt::black);
    }
};

void AddMenus(QMainWindow& window) {
    for (const res::MenuPopupResource& popup : res::MainMenu()) {
        QMenu* menu = window.menuBar()->addMenu(Text(popup.caption));
        for (const res::MenuItemResource& item : popup.items) {
            if ((item.flags & res::menuSeparator) != 0) {
                menu->addSeparator();
            } else {
                menu->addAction(Text(item.caption))
                    ->setEnabled((item.flags & res::menuGrayed) == 0);
            }
        }
    }
}

// Cut, Copy and Paste show disabled, as they do in the editor.
void AddToolBar(QMainWindow& window) {
    constexpr std::array kDisabled{ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE};
    auto* bar = new QToolBar(&window);
    bar->setIconSize(QSize(res::TOOLBAR_IMAGE_WIDTH, res::TOOLBAR_IMAGE_HEIGHT));
    for (const res::ToolbarItemResource& item : res::MainToolbar()) {
        if (item.id == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(
            QIcon(new fw::ToolbarImageEngine(Picture(res::ToolbarImage(item.image)))), {});
        action->setEnabled(std::find(kDisabled.begin(), kDisabled.end(), item.id) ==
                           kDisabled.end());
        bar->widgetForAction(action)->setFixedSize(res::TOOLBAR_IMAGE_WIDTH + 7,
                                                   res::TOOLBAR_IMAGE_HEIGHT + 7);
    }
    window.addToolBar(Qt::TopToolBarArea, bar);
}

// The idle text, then the lock-key panes, empty while their keys are off.
void AddStatusBar(QMainWindow& window) {
    QStatusBar* bar = window.statusBar();
    bar->setSizeGripEnabled(false);
    auto* message = new QLabel(Text(res::LoadString(AFX_IDS_IDLEMESSAGE)), bar);
    message->setMinimumWidth(window.screen()->geometry().width() / 4);
    bar->addWidget(message, 1);
    for (const unsigned id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        auto* pane = new QLabel(bar);
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(Text(res::LoadString(id))) + 6);
        bar->addPermanentWidget(pane);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    UseProportionalInterfaceFont();
    QMainWindow window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowCloseButtonHint);
    window.setWindowTitle(Text(res::LoadString(AFX_IDS_APP_TITLE)) + QStringLiteral(" - ") +
                          Text(res::LoadString(AFX_IDS_UNTITLED)));
    window.setWindowIcon(AppIcon());
    AddMenus(window);
    AddToolBar(window);
    AddStatusBar(window);
    window.setCentralWidget(new MapArea);
    window.setFixedSize(window.sizeHint());
    window.show();
    return QApplication::exec();
}
