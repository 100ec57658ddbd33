#include "LockKeyState.h"

#include <array>
#include <cstddef>

#include <QGuiApplication>

// Xlib's headers define macros (None, Bool, Status, ...) that clash with Qt's: they come
// last. xcb's xkb.h is not usable from C++ (a field is named "explicit").
#include <X11/XKBlib.h>

namespace fw {

namespace {

// By LockKeyState::Lock.
constexpr std::array<const char*, 3> kIndicatorNames{"Caps Lock", "Num Lock", "Scroll Lock"};

}  // namespace

bool LockKeyState::IsOn(Lock lock) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return false;
    }
    const Atom indicator =
        XInternAtom(display, kIndicatorNames.at(static_cast<std::size_t>(lock)), False);
    Bool state = False;
    if (XkbGetNamedIndicator(display, indicator, nullptr, &state, nullptr, nullptr) == False) {
        return false;
    }
    return state != False;
}

}  // namespace fw
