#pragma once

// Entries of a folder, for setting a file aside: whether anything is under a
// name, and a rename that never replaces what is under the new name; and
// whether two names lead to the same file or folder.

#include <filesystem>
#include <system_error>

namespace file_entry {

// True only when surely nothing is under the name (a dangling link is there).
bool NothingUnder(const std::filesystem::path& path);

// Renames `from` to `to` unless something is under `to` already: then
// std::errc::file_exists, and nothing changes.
std::error_code RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// True when both names lead to one existing entry, however they are spelled
// (letter case and short names on Windows, links, a trailing separator).
// False when either cannot be looked at.
bool SameEntry(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace file_entry
