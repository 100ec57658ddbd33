#pragma once

#include <optional>
#include <string>

namespace fw {

// `path` made absolute against the current folder, with "." and ".." steps and repeated
// separators resolved in the text (links are not followed); nothing when the current
// folder cannot be read or the path is empty.
std::optional<std::string> MakeAbsolutePath(const std::string& path);

// MakeAbsolutePath for a program whose current folder is `currentFolder`, read once for
// many paths (empty when it could not be read): the same text while it stays there.
std::optional<std::string> MakeAbsolutePathFrom(const std::string& currentFolder,
                                                const std::string& path);

// The file that `path` leads to when its last component is a symbolic link, followed
// through every link in turn (a dangling one too); `path` itself when it is no link. The
// result is absolute and normalised either way.
std::string ResolveLinks(const std::string& path);

// The folder part of `path`: "/" for a file in the root, "." for a bare name.
std::string FolderOf(const std::string& path);

// The program's current folder, absolute; empty when it cannot be read (removed, say).
std::string CurrentFolder();

// Whether two paths name the same file: the same device and inode when both exist,
// otherwise the same normalised absolute path. Letter case always counts.
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace fw
