#pragma once

// The program folder: where ringdex.ini and the master phone book copy live,
// and where the launchers start the logger so that its data files lie there
// too.
//
// It is the folder of the executable, as on the desktops these programs come
// from, as long as the user can write there or can write a ringdex.ini in it
// (a build tree, a copied folder, an administrator's folder with a writable
// ringdex.ini). An installed program lies in a system folder that the user
// cannot write: each user then gets a folder of their own, created on first
// use. Both programs and the launcher ask this one function; what it asks of
// the system is in platform/program_folder.h.

#include <filesystem>
#include <string_view>

namespace settings {

inline constexpr std::string_view kSettingsFileName = "ringdex.ini";

// The program folder of executables that lie in `executable_dir`. The
// per-user folder is created when it is chosen and missing; when it cannot
// be created it is still returned, so that the error a later write reports
// names the place it was meant for.
std::filesystem::path ProgramDir(const std::filesystem::path& executable_dir);

// ProgramDir() of the running executable, and ringdex.ini in it.
std::filesystem::path ProgramDir();
std::filesystem::path SettingsFilePath();

}  // namespace settings
