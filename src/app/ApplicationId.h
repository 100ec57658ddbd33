#pragma once

// The one name by which the desktop knows the program: its desktop entry
// ("<id>.desktop"), its icons, its window's application id and the bus name of its open
// service all carry it.
inline constexpr const char* kApplicationId = "net.tarnwell.Tarnwell";
