#pragma once

// Opening a file in the program the desktop opens such files with (a
// spreadsheet for a .csv file): the shell's open on Windows, the desktop's
// default application on Linux. The program is started and the call returns
// at once.

#include <filesystem>
#include <functional>
#include <string>

namespace document_opener {

// False when no program could be started for the file; `reason` then says
// why where the system gives it (CP932, else empty).
bool Open(const std::filesystem::path& file, std::string& reason);

// When set, files are not opened: the opener is called instead, so that a
// test sees what would be opened and answers as the desktop would.
using Opener = std::function<bool(const std::filesystem::path& file, std::string& reason)>;
void SetOpener(Opener opener);

}  // namespace document_opener
