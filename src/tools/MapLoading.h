#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/CellMap.h"

// A map file read or written exactly as the editor opens or saves one (the same checks,
// lock, reading, writing and failures), with nothing shown: what the editor's message box
// would say comes back as text.
struct MapLoad {
    std::optional<CellMap> cells;  // the map; nothing when it did not load
    // When it did not load, the report on one line: the file-error text naming the full
    // path, or "<full path>: " and the editor's text when that names no file (the format
    // message "予期しないファイル形式です。" for a 1 ... 899-byte file).
    std::string failure;
    // The editor's message alone, as its message box would show it: the file-error text
    // naming the file, or the bare sentence.
    std::string message;
    // The file's length in bytes when it could be opened, loaded or not.
    std::optional<std::uint64_t> size;
};

// Loads the map at `path`; a relative path is taken from the current folder. An empty file
// is a clear map and bytes after the 900th are ignored, as in the editor. `shown`, when not
// empty, stands for the file in the failure's text instead of its full path, as given.
MapLoad LoadMapFile(const std::string& path, const std::string& shown = {});

// Saves `cells` to `path` exactly as the editor saves a map (the same file access, lock,
// temporary file and failures), with nothing shown. Returns the report of a failure on one
// line, as LoadMapFile gives it (`shown` as there), or nothing once the file holds the map.
// With `inPlaceRefusal`, a save that would have to write the file itself (no temporary file
// can take its place) writes nothing and returns that text instead.
std::optional<std::string> SaveMapFile(const std::string& path, const CellMap& cells,
                                       const std::string& shown = {},
                                       const std::optional<std::string>& inPlaceRefusal = {});

// `path` as the tools read, write and name it: fw::MakeAbsolutePath, the file that the
// kernel finds for `path` in the user's spelling, ".." steps taken as the kernel takes them;
// `path` itself when the current folder cannot be read.
std::string FullPath(const std::string& path);

// FullPath for a program that stays in one folder, whose full path `currentFolder` it read
// once for many paths: the same text while the current folder is `currentFolder`.
std::string FullPathFrom(const std::string& currentFolder, const std::string& path);

// LoadMapFile of a path that is FullPath of itself already.
MapLoad LoadFullPath(const std::string& fullPath, const std::string& shown = {});
