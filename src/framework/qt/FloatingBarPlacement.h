#pragma once

#include <QObject>

class QToolBar;

namespace fw {

// Keeps a toolbar that the user drops off its frame wholly within the screen it floats on:
// dropped near an edge, its buttons would otherwise lie partly out of reach.
class FloatingBarPlacement : public QObject {
  public:
    // Watches `bar`, and is owned by it.
    explicit FloatingBarPlacement(QToolBar& bar);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void KeepOnScreen();

    QToolBar& m_bar;
};

}  // namespace fw
