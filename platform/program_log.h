#pragma once

// The programs' one log of diagnostics: every failure with its reason,
// refused senders, dropped datagrams, the UDP port's problems. Both
// programs write through it, from any thread (the history writer's too).
//
// Each message goes to standard error as the programs always wrote it (the
// message alone, on a line of its own), and, once Open has named the file,
// to ringdex.log, one line each:
//
//   2005-06-10 14:03:27.125 ERROR ringdex: History file not written: ...
//
// (local time, level, program, message; line breaks inside a message become
// spaces there). A tray program's standard error is read by nobody, on
// Windows least of all, so the file is where a failure can be looked up
// afterwards. It lies in the program folder (settings::ProgramDir()),
// beside ringdex.ini: both programs share that folder, the user may write
// there (it is the user's own folder where the programs' folder is not
// writable), and it is the one folder the read-me names to a user or an
// administrator. Both programs write the same file, whole lines each
// (platform/log_file.h). It is kept within kMaxFileBytes: a line that would
// take it past that makes it ringdex.log.1, replacing the older one, and a
// new one begins.
//
// A log that cannot be written never stops the program: the messages then
// go to standard error alone, which says once why the file takes none.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace program_log {

inline constexpr std::string_view kFileName = "ringdex.log";
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;

enum class Level { kError, kWarning, kNote };

// From now on each message goes to `file` too, as written by `program`
// ("ringdex", "ringcfg"). The mains call it once the program folder is known.
void Open(const std::filesystem::path& file, std::string_view program);
// Back to standard error alone.
void Close();

// `message` is UTF-8: CP932 texts (what a box shows) go through
// cp932::ToUtf8 first.
void Write(Level level, std::string_view message);

// A failure: something the user asked for or relies on was not done.
inline void Error(std::string_view message) { Write(Level::kError, message); }
// Something wrong that the program works around (a refused sender, dropped
// datagrams, a port that is retried).
inline void Warning(std::string_view message) { Write(Level::kWarning, message); }
// Worth knowing afterwards, nothing wrong.
inline void Note(std::string_view message) { Write(Level::kNote, message); }

}  // namespace program_log
