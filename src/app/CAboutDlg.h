#pragma once

#include <QDialog>

// The About box: the program's name and version with its icon, closed by OK, Escape or
// the close box.
class CAboutDlg : public QDialog {
  public:
    // Centred over `parent` when it opens.
    explicit CAboutDlg(QWidget* parent = nullptr);

    // Runs the box modally; the result means nothing.
    int DoModal();
};
