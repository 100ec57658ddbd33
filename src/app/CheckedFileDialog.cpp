#include "CheckedFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

CheckedFileDialog::CheckedFileDialog(QWidget* parent, const QString& caption, bool pathMustExist)
    : FileNameDialog(parent, caption), m_pathMustExist(pathMustExist) {}

bool CheckedFileDialog::RefuseMissingFolder(const QString& path) {
    const QFileInfo file(path);
    if (!m_pathMustExist || file.isDir() || file.absoluteDir().exists()) {
        return false;
    }
    // The dialog's own text for a folder that is not there, from Qt's catalogue.
    const QString text = QCoreApplication::translate(
        "QFileDialog",
        "%1\nDirectory not found.\nPlease verify the correct directory name was given.");
    QMessageBox::warning(this, windowTitle(),
                         text.arg(QDir::toNativeSeparators(file.absolutePath())));
    return true;
}

void CheckedFileDialog::accept() {
    const QString chosen = PendingChoice();
    if (IsOwnDialog() && !chosen.isEmpty() && RefuseMissingFolder(chosen)) {
        return;
    }
    FileNameDialog::accept();
}

bool CheckedFileDialog::IsOwnDialog() const {
    // Qt makes the dialog's widgets only when it shows its own dialog.
    return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) != nullptr;
}
