#pragma once

// Whether the desktop lets programs remember the files a user worked on: GNOME's
// "remember recent files" privacy setting where its schema is installed, and true where
// there is no such setting to read.
//
// The setting is read by the desktop's own tool (gsettings, with the editor's environment,
// so the same settings backend) in a child process: loading GIO and its settings backend into
// the editor for one boolean would cost it about 3 MiB for as long as it runs. The answer
// takes a few milliseconds.
bool RecentFilesAllowed();
