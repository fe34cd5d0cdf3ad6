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
// use and started with the administrator's settings. Both programs and the
// launcher ask this one function; what it asks of the system is in
// platform/program_folder.h.

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace settings {

inline constexpr std::string_view kSettingsFileName = "ringdex.ini";

// The program folder of executables that lie in `executable_dir`. The
// per-user folder is created when it is chosen and missing, and takes a copy
// of each of the administrator's files it lacks (SeedFolder); when it cannot
// be created it is still returned, so that the error a later write reports
// names the place it was meant for.
std::filesystem::path ProgramDir(const std::filesystem::path& executable_dir);

// ProgramDir() of the running executable, and ringdex.ini in it.
std::filesystem::path ProgramDir();
std::filesystem::path SettingsFilePath();

// Copies each of `sources` that exists into `folder`, under its own name,
// where `folder` has nothing of that name yet: a user's own file is never
// replaced, and a copy is there whole or not at all (written beside, then
// renamed in place). Failures pass silently: the programs then start from
// their defaults, as without the file.
void SeedFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& sources);

// Where the logger's data files, opened by bare name (history.txt,
// teldic.txt, shigai.txt), lie.
//
// An installed logger is one whose program folder is not its executable's
// folder: the user may write neither in that folder nor a ringdex.ini there
// (on Linux /usr/libexec/yobelo, on Windows C:\Program Files\Yobelo, or any
// such folder), so the program folder is the user's own. It works on that
// folder whatever folder it was started in: a double click in the
// executable's folder, a shell in the home folder, a launcher, or the
// session manager restoring a session in the home folder would otherwise
// give it a list and a phone book of another folder, or none it may write.
//
// Any other logger (a build tree, an unpacked or copied folder, an
// administrator's folder with a writable ringdex.ini) keeps the current
// folder as the shortcut or the shell gave it.
std::filesystem::path DataDir(const std::filesystem::path& current_dir,
                              const std::filesystem::path& executable_dir,
                              const std::filesystem::path& program_dir);

// A folder that a program cannot start without, and why it cannot be used;
// false when it can.
struct FolderProblem {
  std::filesystem::path folder;
  std::error_code reason;
  explicit operator bool() const { return static_cast<bool>(reason); }
};

// Both programs' start: the program folder must be a folder (ProgramDir
// returns a user's folder that could not be made, so that this names it).
// Makes it when it is missing; gives why when it cannot.
FolderProblem RequireFolder(const std::filesystem::path& folder);

// Makes DataDir() of the running executable the current folder: once at
// the logger's start, before any data file is opened. Gives why when that
// folder cannot be entered, which the logger cannot start without: every
// call of the run would be lost.
FolderProblem EnterDataDir(const std::filesystem::path& program_dir);

}  // namespace settings
