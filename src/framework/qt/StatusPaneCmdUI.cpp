/*
 * Blanks or fills a pane's label while keeping its text aside, so that enabling can bring the text
 * back.
 */
#include "StatusPaneCmdUI.h"

#include <QLabel>
#include <QString>

namespace fw {

void StatusPaneCmdUI::ApplyEnable(bool on) {
    const QString text = on ? QString::fromStdString(m_text) : QString();
    // Updates recur at idle moments; an unchanged label is left alone.
    if (m_pane.text() != text) {
        m_pane.setText(text);
    }
}

void StatusPaneCmdUI::ApplyText(const std::string& text) {
    m_text = text;
    m_pane.setText(QString::fromStdString(text));
}

}  // namespace fw
