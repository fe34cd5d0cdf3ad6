#pragma once

// What the program folder's rule (common/settings_folder.h) asks of the
// system: where the running executable lies, whether the user may write in
// a folder or write a file, the user's own folder, and the administrator's
// files that a user's own folder starts with.

#include <filesystem>
#include <vector>

namespace program_folder {

// The executable's folder (absolute), found by asking the system, not from
// the command line or the current folder. Throws std::runtime_error when the
// system does not give it.
std::filesystem::path ExecutableDir();

// True when the user running the program may create files in `dir`, or may
// write the file `file`.
bool UserCanWriteFolder(const std::filesystem::path& dir);
bool UserCanWriteFile(const std::filesystem::path& file);

// The user's own program folder: on Linux $XDG_DATA_HOME/yobelo, by default
// ~/.local/share/yobelo; on Windows yobelo in the local application data
// folder. Empty when the user has no such folder.
std::filesystem::path PerUserDir();

// Creates the user's own folder and the folders missing on the way to it. On
// Linux each folder made here is the user's alone (0700), as the XDG rules
// ask of the data folder: it holds the call records. On Windows the local
// application data folder is the user's own already. A folder that exists
// keeps its mode. Silent: a later write reports what could not be made.
void CreatePerUserDir(const std::filesystem::path& dir);

// The files an administrator lays out for every user of an installed copy,
// which a user's own folder starts with: the settings file and the area
// codes. On Windows both lie beside the executable; on Linux the settings
// are the package's configuration file /etc/yobelo/ringdex.ini and the area
// codes lie in the package's shared data folder (/usr/share/yobelo).
std::vector<std::filesystem::path> AdministratorFiles(const std::filesystem::path& executable_dir);

}  // namespace program_folder
