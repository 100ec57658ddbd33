/*
 * Reduces a window's drags and drops to local file paths; one helper extracts them for both the
 * drag test and the drop, so the two agree on what counts as a file.
 */
#include "FileDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace fw {

namespace {

// The local files among the URLs of a drag, in their order, as the file system's bytes.
std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return paths;
}

}  // namespace

void AcceptFileDrag(QDragEnterEvent& event) {
    if (!LocalFiles(event.mimeData()).empty()) {
        event.acceptProposedAction();
    }
}

void TakeFileDrop(QDropEvent& event, QObject& context,
                  std::function<void(const std::vector<std::string>&)> open) {
    std::vector<std::string> paths = LocalFiles(event.mimeData());
    if (paths.empty()) {
        return;
    }
    event.acceptProposedAction();
    // A zero timer fires on a later turn of the event loop, after this handler has returned. The
    // lambda owns its copy of the paths, so it needs nothing from the event by then.
    QTimer::singleShot(0, &context,
                       [open = std::move(open), dropped = std::move(paths)] { open(dropped); });
}

}  // namespace fw
