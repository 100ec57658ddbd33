#include "FileNameDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace {

QLineEdit* NameField(const QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Whether Qt's own reading of the typed `name` would change which file it names: a quote
// (read as marks around names) or a ".." step (dropped with the step before it).
bool QtMisreads(const QString& name) {
    return name.contains(QLatin1Char('"')) ||
           name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

}  // namespace

FileNameDialog::FileNameDialog(QWidget* parent, const QString& caption)
    : QFileDialog(parent, caption) {
    // Connected after the dialog's own update of the button, so that it runs last. A
    // desktop's own dialog has no such field and reads names whole anyway.
    if (QLineEdit* field = NameField(*this)) {
        connect(field, &QLineEdit::textChanged, this, &FileNameDialog::EnableForQuotedName);
    }
}

QString FileNameDialog::ChosenFile() const {
    if (!m_typed.isEmpty()) {
        return m_typed;
    }
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

QString FileNameDialog::PendingChoice() const {
    const QString typed = QuotedNamePath();
    return typed.isEmpty() ? ChosenFile() : typed;
}

QString FileNameDialog::QuotedNamePath() const {
    const QLineEdit* field = NameField(*this);
    if (field == nullptr || !QtMisreads(field->text())) {
        return {};
    }
    QString path = directory().absoluteFilePath(field->text());
    const QFileInfo file(path);
    if (!file.isDir() && !defaultSuffix().isEmpty() &&
        !file.fileName().contains(QLatin1Char('.'))) {
        path += QLatin1Char('.') + defaultSuffix();
    }
    return path;
}

void FileNameDialog::EnableForQuotedName() {
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (buttons == nullptr || QuotedNamePath().isEmpty()) {
        return;
    }
    const QDialogButtonBox::StandardButton which =
        acceptMode() == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open;
    if (QPushButton* button = buttons->button(which)) {
        button->setEnabled(true);
    }
}

void FileNameDialog::accept() {
    m_typed.clear();
    const QString quoted = QuotedNamePath();
    // Without a quote Qt's own reading of the field is exact.
    if (quoted.isEmpty()) {
        QFileDialog::accept();
        return;
    }
    AcceptQuotedName(quoted);
}

void FileNameDialog::AcceptQuotedName(const QString& path) {
    const QFileInfo file(path);
    if (file.isDir()) {
        setDirectory(file.absoluteFilePath());
        return;
    }
    // The texts of Qt's own dialog, from its catalogue.
    if (fileMode() == ExistingFile && !file.exists()) {
        QMessageBox::warning(this, windowTitle(),
                             QCoreApplication::translate("QFileDialog",
                                                         "%1\nFile not found.\nPlease verify the "
                                                         "correct file name was given.")
                                 .arg(file.fileName()));
        return;
    }
    if (acceptMode() == AcceptSave && file.exists() && !testOption(DontConfirmOverwrite) &&
        QMessageBox::warning(this, windowTitle(),
                             QCoreApplication::translate(
                                 "QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                 .arg(file.fileName()),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    // As typed: Qt's full path of it would drop a ".." step with the step before it.
    m_typed = path;
    QDialog::accept();
}
