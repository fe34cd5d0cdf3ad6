/*
 * Moves settings between an IniFile and the plain structs that the logger and the editor work
 * with. The small Read and Write helpers take section and name from a Key, and reads pass that
 * key's default along. The larger functions are fixed sequences of those helpers. The two programs
 * share several keys, so what the editor's save steps store is what ReadLoggerSettings picks up
 * later.
 */
#include "common/settings.h"

namespace settings {

// Key::type is not consulted here or in ReadText: a text key passed to this function would be read
// with its integer_default, so the caller picks the reader that fits the key.
std::int32_t Read(const IniFile& file, const Key& key) {
  return file.ReadInteger(key.section, key.name, key.integer_default);
}

std::string ReadText(const IniFile& file, const Key& key) {
  return file.ReadString(key.section, key.name, key.text_default);
}

void Write(IniFile& file, const Key& key, std::int32_t value) {
  file.WriteInteger(key.section, key.name, value);
}

void Write(IniFile& file, const Key& key, std::string_view value) {
  file.WriteString(key.section, key.name, value);
}

LoggerSettings ReadLoggerSettings(const IniFile& file) {
  LoggerSettings s;
  s.bounds.top = Read(file, keys::kTop);
  s.bounds.left = Read(file, keys::kLeft);
  s.bounds.height = Read(file, keys::kHeight);
  s.bounds.width = Read(file, keys::kWidth);
  s.master_dir = ReadText(file, keys::kMasterDir);
  s.auto_copy = Read(file, keys::kAutoCopy);
  s.debug_flag = Read(file, keys::kDebugFlag);
  s.server_port = Read(file, keys::kServerPort);
  s.detect_text = ReadText(file, keys::kDetect);
  s.allow_from = ReadText(file, keys::kAllowFrom);
  const WindowBounds monitor{.top = Read(file, keys::kMonitorTop),
                             .left = Read(file, keys::kMonitorLeft),
                             .height = Read(file, keys::kMonitorHeight),
                             .width = Read(file, keys::kMonitorWidth)};
  // The monitor keys default to 0, so a height of 300 with a width of 0 leaves monitor_bounds
  // empty. Top and left are not tested, as 0 or a negative position can be a real place.
  if (monitor.height > 0 && monitor.width > 0) s.monitor_bounds = monitor;
  return s;
}

void WriteLoggerExit(IniFile& file, const WindowBounds& bounds, std::int32_t auto_copy,
                     const std::optional<WindowBounds>& monitor_bounds) {
  Write(file, keys::kTop, bounds.top);
  Write(file, keys::kLeft, bounds.left);
  Write(file, keys::kHeight, bounds.height);
  Write(file, keys::kWidth, bounds.width);
  Write(file, keys::kAutoCopy, auto_copy);
  // A write added below this line is skipped when there are no monitor bounds.
  if (!monitor_bounds) return;
  Write(file, keys::kMonitorTop, monitor_bounds->top);
  Write(file, keys::kMonitorLeft, monitor_bounds->left);
  Write(file, keys::kMonitorHeight, monitor_bounds->height);
  Write(file, keys::kMonitorWidth, monitor_bounds->width);
}

// The four reads replace the 180 by 418 that WindowBounds starts with, so the journal's fallback
// is its keys' 420 by 640.
WindowBounds ReadJournalBounds(const IniFile& file) {
  WindowBounds bounds;
  bounds.top = Read(file, keys::kJournalTop);
  bounds.left = Read(file, keys::kJournalLeft);
  bounds.height = Read(file, keys::kJournalHeight);
  bounds.width = Read(file, keys::kJournalWidth);
  return bounds;
}

void WriteJournalBounds(IniFile& file, const WindowBounds& bounds) {
  Write(file, keys::kJournalTop, bounds.top);
  Write(file, keys::kJournalLeft, bounds.left);
  Write(file, keys::kJournalHeight, bounds.height);
  Write(file, keys::kJournalWidth, bounds.width);
}

EditorSettings ReadEditorSettings(const IniFile& file) {
  EditorSettings s;
  s.master_dir = ReadText(file, keys::kMasterDir);
  s.server_port = Read(file, keys::kServerPort);
  s.detect_text = ReadText(file, keys::kDetect);
  return s;
}

// The editor's reset puts the window at 200 by 400, not at the logger's own
// fallback of 180 by 418.
void WriteWindowReset(IniFile& file) {
  // Only POS is reset; the MONITOR and JOURNAL places stay.
  Write(file, keys::kTop, 0);
  Write(file, keys::kLeft, 0);
  Write(file, keys::kHeight, 200);
  Write(file, keys::kWidth, 400);
}

void WriteDetect(IniFile& file, std::string_view phrase) { Write(file, keys::kDetect, phrase); }

void WriteServerPort(IniFile& file, std::int32_t port) { Write(file, keys::kServerPort, port); }

void WriteMasterDirAndAutoCopyOff(IniFile& file, std::string_view dir) {
  Write(file, keys::kMasterDir, dir);
  // WriteLoggerExit stores this key too, so whichever runs last decides what the next start reads.
  Write(file, keys::kAutoCopy, 0);
}

}  // namespace settings
