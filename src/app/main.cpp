#include <QApplication>
#include <QTranslator>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "CTarnwellApp.h"
#include "EditorConsole.h"
#include "QtCatalogue.h"
#include "QtUiServices.h"

int main(int argc, char* argv[]) {
    // Answered before Qt starts, so that they need no display. Through a string, not
    // std::cout: the standard streams are set up at every start of a program that uses them.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (EditorConsole::Answers(args)) {
        std::ostringstream out;
        const std::optional<int> status = EditorConsole::Answer(args, out);
        const std::string text = out.str();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return status.value_or(0);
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
