#pragma once

// The readers of data and settings files, each as a text to compare, for the
// tests of what may lie under a file's name instead of a readable file. Each
// reader also says what it gives for a file that cannot be opened.

#include "common/ini_file.h"
#include "platform/line_list.h"
#include "ringdex/caller_id.h"
#include "ringdex/history.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace file_readers {

// What one reader gives for a file made in a folder: a text to compare.
struct Reader {
  const char* name;
  const char* file_name;
  std::function<std::string(const std::filesystem::path& dir)> read;
  std::string unreadable_result;
};

inline std::vector<Reader> Readers() {
  return {
      {"PhoneBook", "teldic.txt",
       [](const std::filesystem::path& dir) { return "[" + calllog::LookUpName("0312345678", dir / "teldic.txt") + "]"; },
       "[]"},
      {"AreaCodeFile", "shigai.txt",
       [](const std::filesystem::path& dir) {
         std::string note = "stale";
         const std::string number = calllog::FormatNumber("0312345678", note, dir / "shigai.txt");
         return number + "[" + note + "]";
       },
       "0312345678[]"},
      {"MasterPhoneBook", "teldic.txt",
       [](const std::filesystem::path& dir) {
         std::filesystem::create_directory(dir / "program");
         testing_support::WriteBytes(dir / "program" / "teldic.txt", "kept\r\n");
         const bool copied = calllog::CopyMasterPhoneBook(dir.string(), dir / "program" / "teldic.txt");
         return std::string(copied ? "copied " : "not copied ") + testing_support::ReadBytes(dir / "program" / "teldic.txt");
       },
       "not copied kept\r\n"},
      {"SettingsFile", "ringdex.ini",
       [](const std::filesystem::path& dir) {
         const settings::IniFile ini(dir / "ringdex.ini");
         return std::to_string(ini.ReadInteger("SYSTEM", "SERVERPORT", 514)) + " " +
                ini.ReadString("SYSTEM", "DETECT", "default");
       },
       "514 default"},
      {"History", "history.txt",
       [](const std::filesystem::path& dir) {
         calllog::HistoryFile history(dir / "history.txt");
         LineList lines;
         lines.Insert(0, "before");
         history.Load(lines);
         return lines.Text();
       },
       "before\r\n"},
  };
}

// Every reader against every kind of thing under the name; a kind has a
// `name` too, for the case's name.
template <typename Kind>
struct Case {
  Reader reader;
  Kind kind;
};

template <typename Kind>
void PrintTo(const Case<Kind>& c, std::ostream* os) {
  *os << c.reader.name << "_" << c.kind.name;
}

template <typename Kind>
std::vector<Case<Kind>> Cases(const std::vector<Kind>& kinds) {
  std::vector<Case<Kind>> cases;
  for (const Reader& reader : Readers()) {
    for (const Kind& kind : kinds) cases.push_back({reader, kind});
  }
  return cases;
}

}  // namespace file_readers
