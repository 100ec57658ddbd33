/*
 * Builds the whole About box in the constructor, with the icon on the left, two lines of text
 * beside it and OK on the right, and then runs it modally on request. The dialog is the Qt parent
 * of its widgets and deletes them. OK goes through accept, which ends the exec call that DoModal
 * waits in.
 */
#include "CAboutDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "PictureImages.h"

namespace {

constexpr int kIconSize = 32;

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("バージョン情報 Tarnwell"));

    auto* icon = new QLabel(this);
    // At the device's resolution: on a scaled display an icon of the screen's own pixels
    // stays sharp, where a stretched one blurs.
    icon->setPixmap(AppIcon().pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignTop);

    auto* version = new QLabel(QStringLiteral("Tarnwell Version 1.0"), this);
    version->setTextFormat(Qt::PlainText);
    auto* notice = new QLabel(QStringLiteral("Grimhold のマップ エディタ"), this);
    notice->setTextFormat(Qt::PlainText);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(version);
    texts->addWidget(notice);
    // The stretch takes up spare height, keeping the text at the top beside the icon.
    texts->addStretch(1);
    auto* button = new QVBoxLayout;
    button->addWidget(ok);
    button->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
    layout->addLayout(button);
    // Ties the dialog to its layout's size hint, so it fits its text in any font and cannot be
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CAboutDlg::DoModal() {
    return exec();
}
