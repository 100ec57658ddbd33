#pragma once

#include <QProxyStyle>

namespace fw {

// The style of a frame's menus: the application's style, except that a disabled item under
// the pointer or the keyboard is highlighted as any other item is, and so shows its status
// prompt. (Qt's default style skips disabled items; the menus of the system this program
// follows highlight them.)
class MenuStyle : public QProxyStyle {
  public:
    // The one instance, owned by the application object; made at the first call.
    static MenuStyle& Instance();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    // A highlighted disabled item: the highlight, with the item's text in the grey of
    // disabled text.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

  private:
    MenuStyle() = default;
};

}  // namespace fw
