#pragma once

class QFont;

// `font` when its family names installed faces: the user's or the desktop's own choice.
// When it names only a generic family (such as the "Sans Serif" of Qt's theme for a session
// without a desktop theme), `font` with, as its first family, the face that fontconfig
// matches best to that family among the proportional faces; size, weight and style stay.
// Unchanged when there is no proportional face.
QFont ProportionalInterfaceFont(const QFont& font);

// Makes the application's font ProportionalInterfaceFont of the font that the platform gives
// it. Needs the application object; before the first window.
void UseProportionalInterfaceFont();
