#include "QtUiServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>
#include <array>
#include <optional>
#include <string>

#include "CheckedFileDialog.h"
#include "framework/PathName.h"

namespace {

struct IconEntry {
    fw::UiServices::Icon icon;
    QMessageBox::Icon qtIcon;
};

constexpr std::array kIcons{
    IconEntry{fw::UiServices::Icon::none, QMessageBox::NoIcon},
    IconEntry{fw::UiServices::Icon::exclamation, QMessageBox::Warning},
    IconEntry{fw::UiServices::Icon::question, QMessageBox::Question},
    IconEntry{fw::UiServices::Icon::information, QMessageBox::Information},
    IconEntry{fw::UiServices::Icon::stop, QMessageBox::Critical},
};

// The buttons of a box in their order; the first is the default.
struct ButtonsEntry {
    fw::UiServices::Buttons buttons;
    std::array<QMessageBox::StandardButton, 3> qtButtons;
};

constexpr std::array kButtons{
    ButtonsEntry{fw::UiServices::Buttons::ok,
                 {QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::NoButton}},
    ButtonsEntry{fw::UiServices::Buttons::okCancel,
                 {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::NoButton}},
    ButtonsEntry{fw::UiServices::Buttons::yesNo,
                 {QMessageBox::Yes, QMessageBox::No, QMessageBox::NoButton}},
    ButtonsEntry{fw::UiServices::Buttons::yesNoCancel,
                 {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}},
};

struct AnswerEntry {
    QMessageBox::StandardButton qtButton;
    fw::UiServices::Answer answer;
};

constexpr std::array kAnswers{
    AnswerEntry{QMessageBox::Ok, fw::UiServices::Answer::ok},
    AnswerEntry{QMessageBox::Cancel, fw::UiServices::Answer::cancel},
    AnswerEntry{QMessageBox::Yes, fw::UiServices::Answer::yes},
    AnswerEntry{QMessageBox::No, fw::UiServices::Answer::no},
};

// The dialog takes a filter's patterns from the last parentheses of its text and, with its
// details hidden, shows the text before them: so the description shows exactly as given
// ("Grimhold Map ﾌｧｲﾙ(*.xml)"), while the patterns appended here do the matching.
QString NameFilter(const fw::UiServices::FileFilter& filter) {
    // "*.*" means every file, also those without a dot.
    const QString pattern =
        filter.pattern == "*.*" ? QStringLiteral("*") : QString::fromStdString(filter.pattern);
    return QString::fromStdString(filter.description) + QStringLiteral(" (") + pattern +
           QLatin1Char(')');
}

}  // namespace

class QtUiServices::ModalScope {
  public:
    explicit ModalScope(QtUiServices& ui) : m_ui(ui) {
        if (m_ui.m_modalDepth++ == 0 && m_ui.m_waitDepth > 0) {
            QApplication::restoreOverrideCursor();
        }
    }
    ~ModalScope() {
        if (--m_ui.m_modalDepth == 0 && m_ui.m_waitDepth > 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    QtUiServices& m_ui;
};

QWidget* QtUiServices::Owner() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

fw::UiServices::Answer QtUiServices::MessageBox(const MessageBoxRequest& request) {
    QMessageBox box(Owner());
    box.setWindowTitle(QString::fromStdString(request.caption));
    box.setText(QString::fromStdString(request.text));
    box.setTextFormat(Qt::PlainText);
    for (const IconEntry& entry : kIcons) {
        if (entry.icon == request.icon) {
            box.setIcon(entry.qtIcon);
        }
    }
    for (const ButtonsEntry& entry : kButtons) {
        if (entry.buttons != request.buttons) {
            continue;
        }
        for (const QMessageBox::StandardButton button : entry.qtButtons) {
            if (button != QMessageBox::NoButton) {
                box.addButton(button);
            }
        }
        box.setDefaultButton(entry.qtButtons.front());
    }
    {
        const ModalScope modal(*this);
        box.exec();
    }
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const AnswerEntry& entry : kAnswers) {
        if (entry.qtButton == clicked) {
            return entry.answer;
        }
    }
    // Closed without a button (only a box that has Cancel, or only OK, can be).
    return request.buttons == Buttons::ok ? Answer::ok : Answer::cancel;
}

std::optional<std::string> QtUiServices::PromptFileName(const FileDialogRequest& request) {
    // An empty caption leaves the dialog its own title for opening or saving.
    CheckedFileDialog dialog(Owner(), QString::fromStdString(request.title),
                             (request.flags & pathMustExist) != 0);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode((request.flags & fileMustExist) != 0 ? QFileDialog::ExistingFile
                                                            : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & overwritePrompt) == 0);
    QStringList filters;
    for (const FileFilter& filter : request.filters) {
        filters << NameFilter(filter);
    }
    if (!filters.isEmpty()) {
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters);
    }
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.initialName.empty()) {
        dialog.selectFile(QFile::decodeName(request.initialName.c_str()));
    }
    const ModalScope modal(*this);
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen = dialog.ChosenFile();
        if (chosen.isEmpty()) {
            return std::nullopt;
        }
        // The desktop's own dialog has closed before the folder could be checked.
        if (dialog.RefuseMissingFolder(chosen)) {
            continue;
        }
        // The kernel's reading of the name: Qt's full path would take a ".." step as text.
        const std::optional<std::string> path =
            fw::MakeAbsolutePath(QFile::encodeName(chosen).toStdString());
        if (!path) {
            return std::nullopt;
        }
        // As on the desktop the program grew up on, the folder confirmed last becomes the
        // program's current folder: the next dialog starts there, and recent files in it show
        // by their names alone.
        QDir::setCurrent(QFile::decodeName(fw::FolderOf(*path).c_str()));
        return path;
    }
    return std::nullopt;
}

void QtUiServices::BeginWaitCursor() {
    if (m_waitDepth++ == 0 && m_modalDepth == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void QtUiServices::EndWaitCursor() {
    if (m_waitDepth > 0 && --m_waitDepth == 0 && m_modalDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}

std::string QtUiServices::GetDisplayName(const std::string& path) {
    return QFile::encodeName(QFileInfo(QFile::decodeName(path.c_str())).fileName()).toStdString();
}
