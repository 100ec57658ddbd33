#pragma once

namespace fw {

// The framework's nodes in the accessible tree that screen readers read (AT-SPI), where Qt's
// own would read wrongly: a menu's command items (AccessibleMenuItem) and a view, which is
// a canvas the user draws on rather than a plain frame. Qt asks for them only while a screen
// reader is listening.
class AccessibleTree {
  public:
    // Installs them with Qt; only the first call does anything.
    static void Install();
};

}  // namespace fw
