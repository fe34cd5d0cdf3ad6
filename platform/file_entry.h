#pragma once

// Entries of a folder, for setting a file aside: whether anything is under a
// name, and a rename that never replaces what is under the new name.

#include <filesystem>
#include <system_error>

namespace file_entry {

// True only when surely nothing is under the name (a dangling link is there).
bool NothingUnder(const std::filesystem::path& path);

// Renames `from` to `to` unless something is under `to` already: then
// std::errc::file_exists, and nothing changes.
std::error_code RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace file_entry
