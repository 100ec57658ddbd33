#pragma once

#include <QString>
#include <string>

// The class (WM_CLASS) of the program's windows, which the desktop matches to its entry, for
// the program at `programPath`. QCoreApplication must exist.
std::string WindowClass(const QString& programPath);
