#pragma once

// The keys of ringdex.ini, and what each program reads and writes in which order.

#include "common/ini_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

enum class ValueType { Integer, Text };

// One row per key: the only sections and keys either program uses.
struct Key {
  std::string_view section;
  std::string_view name;
  ValueType type;
  std::int32_t integer_default;   // the logger's default for integer keys
  std::string_view text_default;  // default for text keys
};

inline constexpr std::string_view kRtx1000Phrase = "Detect call at bri1 from";
inline constexpr std::string_view kRt56vPhrase = "InComing Call from";

namespace keys {
inline constexpr Key kTop{"POS", "T", ValueType::Integer, 0, ""};
inline constexpr Key kLeft{"POS", "L", ValueType::Integer, 0, ""};
inline constexpr Key kHeight{"POS", "H", ValueType::Integer, 180, ""};
inline constexpr Key kWidth{"POS", "W", ValueType::Integer, 418, ""};
// The reception monitor's window; W 0: never placed, centred on the screen.
inline constexpr Key kMonitorTop{"MONITOR", "T", ValueType::Integer, 0, ""};
inline constexpr Key kMonitorLeft{"MONITOR", "L", ValueType::Integer, 0, ""};
inline constexpr Key kMonitorHeight{"MONITOR", "H", ValueType::Integer, 0, ""};
inline constexpr Key kMonitorWidth{"MONITOR", "W", ValueType::Integer, 0, ""};
inline constexpr Key kMasterDir{"DIC", "DIR", ValueType::Text, 0, ""};
inline constexpr Key kAutoCopy{"DIC", "AUTOCPY", ValueType::Integer, 0, ""};
inline constexpr Key kServerPort{"SYSTEM", "SERVERPORT", ValueType::Integer, 514, ""};
inline constexpr Key kDetect{"SYSTEM", "DETECT", ValueType::Text, 0, kRtx1000Phrase};
// Senders accepted by the logger; neither program writes it.
inline constexpr Key kAllowFrom{"SYSTEM", "ALLOWFROM", ValueType::Text, 0, ""};
inline constexpr Key kDebugFlag{"DEBUG", "FLAG", ValueType::Integer, 0, ""};
// The logger's journal window, once it has been opened.
inline constexpr Key kJournalTop{"JOURNAL", "T", ValueType::Integer, 60, ""};
inline constexpr Key kJournalLeft{"JOURNAL", "L", ValueType::Integer, 60, ""};
inline constexpr Key kJournalHeight{"JOURNAL", "H", ValueType::Integer, 420, ""};
inline constexpr Key kJournalWidth{"JOURNAL", "W", ValueType::Integer, 640, ""};
}  // namespace keys

std::int32_t Read(const IniFile& file, const Key& key);        // integer keys
std::string ReadText(const IniFile& file, const Key& key);     // text keys
void Write(IniFile& file, const Key& key, std::int32_t value);
void Write(IniFile& file, const Key& key, std::string_view value);

// ---- The logger ----
struct WindowBounds {
  std::int32_t top = 0, left = 0, height = 180, width = 418;
};

struct LoggerSettings {
  WindowBounds bounds;
  // The reception monitor's, when ringdex.ini has them (a width and a height).
  std::optional<WindowBounds> monitor_bounds;
  std::string master_dir;
  std::int32_t auto_copy = 0;
  std::int32_t debug_flag = 0;
  std::int32_t server_port = 514;
  std::string detect_text{kRtx1000Phrase};
  std::string allow_from;
};

// At start: POS T, L, H, W; then DIR, AUTOCPY, FLAG, SERVERPORT, DETECT (and
// ALLOWFROM); then MONITOR T, L, H, W.
LoggerSettings ReadLoggerSettings(const IniFile& file);
// At the orderly end: POS T, L, H, W, then DIC AUTOCPY, then MONITOR T, L,
// H, W when the monitor was shown (else the section stays as it is). Throws
// WriteError.
void WriteLoggerExit(IniFile& file, const WindowBounds& bounds, std::int32_t auto_copy,
                     const std::optional<WindowBounds>& monitor_bounds = std::nullopt);
// The journal window's place: JOURNAL T, L, H, W, read when it first opens
// and written after WriteLoggerExit where it was opened. Throws WriteError.
WindowBounds ReadJournalBounds(const IniFile& file);
void WriteJournalBounds(IniFile& file, const WindowBounds& bounds);

// ---- The editor ----
struct EditorSettings {
  std::string master_dir;
  std::int32_t server_port = 514;
  std::string detect_text{kRtx1000Phrase};
};

EditorSettings ReadEditorSettings(const IniFile& file);
// The save steps, each writing at once (the editor calls them in this order).
void WriteWindowReset(IniFile& file);                          // T 0, L 0, H 200, W 400
void WriteDetect(IniFile& file, std::string_view phrase);
void WriteServerPort(IniFile& file, std::int32_t port);
void WriteMasterDirAndAutoCopyOff(IniFile& file, std::string_view dir);  // DIR, then AUTOCPY 0

}  // namespace settings
