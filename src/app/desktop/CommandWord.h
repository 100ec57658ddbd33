#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the desktop's entries name the programs they start.
namespace desktop {

// A program named by its file name alone, for the desktop to find on PATH: a word that no
// reader of an entry quotes, escapes or expands.
bool IsPlainName(std::string_view name);

// `path` as one word of a desktop entry's Exec: desktop entries split Exec at blanks outside
// double quotes, in which '"', '`', '$' and '\' take a backslash.
std::string DesktopQuoted(std::string_view path);

// How an Exec value names `program`: a plain name as it stands; an absolute path quoted by
// `quote` for the reader's splitting (DesktopQuoted for a desktop entry, fw::ShellQuoted for
// a reader that splits as the shell does), with '%' doubled so that it is no field code
// (both readers expand the codes inside a quoted word), escaped as a string value. None for
// anything else, or for a path a key file cannot carry.
std::optional<std::string> CommandWord(std::string_view program,
                                       std::string (*quote)(std::string_view));

// A program that can be started: a plain name the desktop looks for itself; a path names an
// executable regular file.
bool IsStartable(const std::string& program);

}  // namespace desktop
