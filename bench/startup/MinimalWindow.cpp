// The baseline of the start-up benchmark: the least a Qt Widgets program does to show a
// fixed-size main window with a black 450 x 450 area, like the editor's map view, so that
// the editor's own start-up cost stands out against it.
#include <QApplication>
#include <QMainWindow>
#include <QPalette>
#include <QString>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                   : QStringLiteral("Minimal Qt window"));
    auto* area = new QWidget(&window);
    area->setFixedSize(450, 450);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, Qt::black);
    area->setPalette(palette);
    area->setAutoFillBackground(true);
    window.setCentralWidget(area);
    window.setFixedSize(window.sizeHint());
    window.show();
    return QApplication::exec();
}
