#pragma once

// The logger's start up to its main window, the same on every platform: the
// log in the program folder, that folder and the folder of the data files,
// and the one logger on that folder. The mains only wire it to their own
// start (the end signals, the desktop's identity) and the message loop.

#include "platform/single_instance.h"

#include <filesystem>
#include <optional>

// Opens the log in `program_dir`, makes sure of that folder and enters the
// folder of the data files (throws failure_text::FolderFailure when one of
// them cannot be used), then takes `guard` in that folder, before any data
// file is read. Gives the exit code when the logger must end here: -1 for a
// second instance (0xFFFFFFFF for Windows, 255 for a shell), 1 when the
// guard cannot be taken; each reported in the log, and in a box where
// someone can see it.
std::optional<int> StartBeforeWindow(const std::filesystem::path& program_dir,
                                     std::optional<SingleInstanceGuard>& guard);
