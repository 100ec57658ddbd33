#pragma once

#include <functional>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QObject;

namespace fw {

// Drops of files on a window: local files are taken, other URLs are not.

// Accepts a drag that carries a local file.
void AcceptFileDrag(QDragEnterEvent& event);

// Takes a drop that carries local files, and hands them to `open` once the drop has ended
// (while `context` lives): their prompts and messages must not keep the program that dragged
// them waiting for the end of the drop.
void TakeFileDrop(QDropEvent& event, QObject& context,
                  std::function<void(const std::vector<std::string>&)> open);

}  // namespace fw
