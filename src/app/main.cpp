#include <QApplication>
#include <QTranslator>

#include "CTarnwellApp.h"
#include "QtCatalogue.h"
#include "QtUiServices.h"

int main(int argc, char* argv[]) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication qtApp(argc, argv);
    QTranslator qtTexts;
    InstallQtCatalogue(qtTexts);
    QtUiServices ui;
    CTarnwellApp theApp(ui);
    return theApp.Run();
}
