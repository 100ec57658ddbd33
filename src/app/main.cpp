#include <QApplication>
#include <QTranslator>
#include <iostream>
#include <string>
#include <vector>

#include "CTarnwellApp.h"
#include "EditorConsole.h"
#include "QtCatalogue.h"
#include "QtUiServices.h"

int main(int argc, char* argv[]) {
    // Answered before Qt starts, so that they need no display.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const std::optional<int> status = EditorConsole::Answer(args, std::cout)) {
        return *status;
    }
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication qtApp(argc, argv);
    QTranslator qtTexts;
    InstallQtCatalogue(qtTexts);
    QtUiServices ui;
    CTarnwellApp theApp(ui);
    return theApp.Run();
}
