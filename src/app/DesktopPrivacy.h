#pragma once

// Whether the desktop lets programs remember the files a user worked on: GNOME's
// "remember recent files" privacy setting where its schema is installed, and true where
// there is no such setting to read.
bool RecentFilesAllowed();
