#pragma once

#include <QFileDialog>
#include <QString>

// The desktop's file dialog for choosing one file, which takes a typed name as one name.
// Qt's dialog reads double quotes in its name field as the marks around each of several
// names ("a" "b"), so a name that holds a quote came back cut apart, as another file. Here
// only one file is ever chosen, and a file name may hold a quote: the name field is one
// name, every character of it. Qt also drops "folder/.." from a typed name as text, which
// after a link names another file than the kernel finds: such a name is kept as typed.
class FileNameDialog : public QFileDialog {
  public:
    FileNameDialog(QWidget* parent, const QString& caption);

    // The full path of the file chosen; empty when none.
    QString ChosenFile() const;

    void accept() override;

  protected:
    // The full path of the file that confirming would choose now; empty when none.
    QString PendingChoice() const;

  private:
    // The path that a name typed with a quote or a ".." step stands for, the folder shown
    // joined to it as it is (the default suffix added as the dialog adds it); empty when the
    // field holds neither.
    QString QuotedNamePath() const;
    // Qt enables the Open or Save button only for the names it reads from the field; a
    // name with a quote is checked when it is confirmed instead.
    void EnableForQuotedName();
    // Takes `path`, the name typed with a quote or a ".." step, with the checks that the
    // dialog makes of a chosen file; the dialog stays open when they fail.
    void AcceptQuotedName(const QString& path);

    QString m_typed;  // the path of such a typed name, once accepted
};
