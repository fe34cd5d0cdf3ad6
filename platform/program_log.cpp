#include "platform/program_log.h"

#include "platform/cp932.h"
#include "platform/error_reason.h"
#include "platform/local_time.h"
#include "platform/log_file.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>

namespace program_log {
namespace {

struct State {
  std::mutex mutex;  // one message at a time, on standard error and in the file
  std::filesystem::path file;
  std::string program;
  bool file_failing = false;  // reported on standard error once, until a line goes again
};

// Never destroyed: a message may come from another static's destructor.
State& TheState() {
  static State* state = new State;
  return *state;
}

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::kError:
      return "ERROR";
    case Level::kWarning:
      return "WARNING";
    case Level::kNote:
      return "NOTE";
  }
  return "NOTE";
}

// "yyyy-mm-dd hh:nn:ss.zzz" of the local time now.
std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::tm local = local_time::At(std::chrono::system_clock::to_time_t(now));
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  return text;
}

std::string FileLine(Level level, std::string_view program, std::string_view message) {
  std::string line = Timestamp();
  line += ' ';
  line += LevelName(level);
  line += ' ';
  line += program;
  line += ": ";
  for (const char c : message) line += (c == '\n' || c == '\r') ? ' ' : c;
  line += '\n';
  return line;
}

}  // namespace

void Open(const std::filesystem::path& file, std::string_view program) {
  State& state = TheState();
  const std::lock_guard lock(state.mutex);
  state.file = file;
  state.program = program;
  state.file_failing = false;
}

void Close() {
  State& state = TheState();
  const std::lock_guard lock(state.mutex);
  state.file.clear();
}

void Write(Level level, std::string_view message) {
  State& state = TheState();
  try {
    const std::lock_guard lock(state.mutex);
    // A standard error that failed once (a full disk, a closed pipe) is
    // tried again for each message.
    std::cerr.clear();
    std::cerr << message << std::endl;
    if (state.file.empty()) return;
    const std::error_code ec = log_file::Append(state.file, FileLine(level, state.program, message), kMaxFileBytes);
    if (ec && !state.file_failing) {
      std::cerr << cp932::ToUtf8(cp932::FromPath(state.file)) << " not written: "
                << error_reason::SystemTextUtf8(ec) << std::endl;
    }
    state.file_failing = static_cast<bool>(ec);
  } catch (...) {
    // Out of memory, or a stream that throws: the program goes on without the message.
  }
}

}  // namespace program_log
