#pragma once

#include <optional>
#include <string>

namespace fw {

// `path` made absolute against the current folder, naming the file that the kernel finds
// for `path`: repeated separators and "." steps go; a ".." step goes with the step before it
// only where that is a folder, and after a symbolic link the part up to the link becomes
// the kernel's full path of the folder it leads to (a link's ".." is the parent of its
// target, not of the link). Where the kernel would fail at a ".." (a step that is missing
// or no folder), the rest stays as given, so that the path still fails the same way. All
// else keeps the caller's spelling, links included; a link at the end is not followed.
// Nothing when the current folder cannot be read or the path is empty.
std::optional<std::string> MakeAbsolutePath(const std::string& path);

// MakeAbsolutePath for a program whose current folder is `currentFolder`, read once for
// many paths (empty when it could not be read): the same path while it stays there.
std::optional<std::string> MakeAbsolutePathFrom(const std::string& currentFolder,
                                                const std::string& path);

// The file that `path` leads to when its last component is a symbolic link, followed
// through every link in turn (a dangling one too); `path` itself when it is no link. The
// result is MakeAbsolutePath of that file either way.
std::string ResolveLinks(const std::string& path);

// The folder part of `path`: "/" for a file in the root, "." for a bare name.
std::string FolderOf(const std::string& path);

// The program's current folder, absolute; empty when it cannot be read (removed, say).
std::string CurrentFolder();

// Whether two paths name the same file: the same device and inode when both exist,
// otherwise the same MakeAbsolutePath. Letter case always counts.
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace fw
