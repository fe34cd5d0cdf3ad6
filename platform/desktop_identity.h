#pragma once

// How the desktop knows the program: the desktop entry it belongs to (which
// gives the name and icon that notifications and the tray show), its display
// name, and the icon of its windows and of its tray icon.

#include <QIcon>

#include <string_view>

namespace desktop_identity {

// The icon built into the program: the images the icon theme gets at install,
// so a program run from its build folder looks the same.
QIcon ProgramIcon();

// `desktop_file_name`: the desktop entry without ".desktop" ("ringdex");
// `cp932_display_name`: the name shown for the program ("Yobelo"), which
// becomes the application's name and so its display name.
void Set(std::string_view desktop_file_name, std::string_view cp932_display_name);

}  // namespace desktop_identity
