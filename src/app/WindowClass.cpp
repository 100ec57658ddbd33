#include "WindowClass.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

// Qt's X11 binding names the window class after the application name, which is argv[0]'s
// file name unless the program sets one; from the desktop entry, argv[0] is the program path.
std::string WindowClass(const QString& programPath) {
    const QString name = QCoreApplication::applicationName();
    const QStringList arguments = QCoreApplication::arguments();
    const bool nameSet =
        !name.isEmpty() && !arguments.isEmpty() && name != QFileInfo(arguments.first()).fileName();
    return (nameSet ? name : QFileInfo(programPath).fileName()).toStdString();
}
