#include "LockKeyState.h"

#include <algorithm>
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
    // The names' atoms are asked for once per display, not at every look, and together: one
    // round trip to the display before the window's first picture instead of one each.
    static Display* atomsDisplay = nullptr;
    static std::array<Atom, kIndicatorNames.size()> atoms{};
    if (atomsDisplay != display) {
        std::array<char*, kIndicatorNames.size()> names{};
        std::transform(kIndicatorNames.begin(), kIndicatorNames.end(), names.begin(),
                       [](const char* name) { return const_cast<char*>(name); });
        if (XInternAtoms(display, names.data(), static_cast<int>(names.size()), False,
                         atoms.data()) == 0) {
            return false;
        }
        atomsDisplay = display;
    }
    const Atom indicator = atoms.at(static_cast<std::size_t>(lock));
    Bool state = False;
    if (XkbGetNamedIndicator(display, indicator, nullptr, &state, nullptr, nullptr) == False) {
        return false;
    }
    return state != False;
}

}  // namespace fw
