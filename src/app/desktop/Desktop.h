#pragma once

#include <functional>
#include <string>

// What the program asks of the desktop: the one header of the desktop integration that the
// rest of the program includes.

// The one name by which the desktop knows the program: its desktop entry
// ("<id>.desktop"), its icons, its window's application id and the bus name of its open
// service all carry it.
inline constexpr const char* kApplicationId = "net.tarnwell.Tarnwell";

// Whether the desktop lets programs remember the files a user worked on: GNOME's
// "remember recent files" privacy setting where its schema is installed, and true where
// there is no such setting to read.
//
// The setting is read by the desktop's own tool (gsettings, with the editor's environment,
// so the same settings backend) in a child process: loading GIO and its settings backend into
// the editor for one boolean would cost it about 3 MiB for as long as it runs. The answer
// takes a few milliseconds.
bool RecentFilesAllowed();

// The registration of the program at `programPath` (an absolute path) and of the thumbnailer
// beside it with the desktop, for the user of the process; `windowClass` is the class
// (WM_CLASS) of the program's windows. The folders are read from the environment now; the
// files are brought up to date, and the desktop's cache tools waited for, when the job is
// called, which never raises. See desktop::Registration.
std::function<void()> DesktopRegistrationJob(std::string programPath, std::string windowClass);
