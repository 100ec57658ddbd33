#pragma once

#include <sys/stat.h>

#include <string>

namespace fw {

// What CopyMetadata returns when the new file cannot take the old one's owner and group
// (only a privileged writer may give a file away): nothing else was copied.
inline constexpr int kOwnerNotKept = -1;

// Gives the new file `to` what the old file `from` (status `st`, at `path`, which only
// messages of the copy functions would name) holds besides its bytes: its owner and
// group, its mode with the set-id and sticky bits, its POSIX ACL and its extended
// attributes of the user. and trusted. namespaces, then those of the security. namespace
// that this process may set (the others are left). 0 when copied, kOwnerNotKept, else the
// errno value of the copy that failed: ELIBACC, with nothing copied, when libacl or libattr
// (loaded at the first call) is missing. A file system without ACLs or extended attributes
// is no failure as long as the old file has none. A regular file has no default ACL: only
// folders do.
int CopyMetadata(int from, const struct stat& st, int to, const std::string& path);

// Loads the copy functions now, as the first CopyMetadata would; false when libacl or
// libattr is missing. For a process whose first save must not be where they load.
bool LoadMetadataCopy();

}  // namespace fw
