// Figure 8: the journal, each figure beside its floor in the same run.
//
// A journal of 100,000 calls (about 6 MiB of CP932, Japanese names, the
// numbers as the list shows them, in two years' files), and the journal
// window (offscreen, the form layer's table):
//   - opening the window: the files read and parsed, the calls sorted and
//     filtered, the window shown and painted; goal at most 300 ms;
//   - each keystroke of a search typed character by character, by name and
//     by digits: the filter over every call, the table reset and painted;
//     goal at most 30 ms for every keystroke;
//   - the floor of both: the whole files read and searched with memmem.
// And per call, on the writer's thread: one journal row appended and
// flushed (JournalWriter), beside the floor of that: open(O_APPEND), write,
// fdatasync and close of the same bytes.
//
// Flags: --rounds=9 (the window's openings; the typing and the appends
// repeat as often) --calls=100000 --table=PATH

#include "data_gen.h"
#include "report_table.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/list_view.h"
#include "ringdex/journal_form.h"
#include "ringdex/journal_row.h"
#include "ringdex/journal_writer.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kOpenGoalMs = 300;
constexpr double kKeystrokeGoalMs = 30;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// "山田商店" and the like in CP932: a family name and a kind of business.
const char* const kFamilies[] = {"\x8E\x52\x93\x63", "\x97\xE9\x96\xD8", "\x8D\xB2\x93\xA1",
                                 "\x93\x63\x92\x86", "\x8D\x82\x8B\xB4", "\x88\xC9\x93\xA1",
                                 "\x93\x6E\x95\xD3", "\x92\x86\x91\xBA"};
const char* const kGiven[] = {"\x88\xEA\x98\x59", "\x89\xD4\x8E\x71", "\x8C\x92\x91\xBE",
                              "\x97\x52\x8E\x71"};                   // 一郎 花子 健太 裕子
const char* const kKinds[] = {"\x8F\xA4\x93\x58",                    // 商店
                              "\x8A\x94\x8E\xAE\x89\xEF\x8E\xD0",    // 株式会社
                              "\x97\x6C",                            // 様
                              "\x8E\x96\x96\xB1\x8F\x8A"};           // 事務所
const char* const kParts[] = {"", "\x96\x7B\x93\x58",                // 本店
                              "\x89\x63\x8B\xC6\x95\x94",            // 営業部
                              "\x8E\x78\x93\x58 \x91\x8D\x96\xB1"};  // 支店 総務
const char* const kAreas[] = {
    "\x8C\xC5\x92\xE8\x93\x64\x98\x62\x20\x93\x8C\x8B\x9E\x8B\xC7",  // 固定電話 東京局
    "\x8C\xC5\x92\xE8\x93\x64\x98\x62\x20\x8F\x8A\x91\xF2\x81\x45\x8D\x91\x95\xAA\x8E\x9B\x81\x45\x97\xA7\x90"
    "\xEC\x82\xD9\x82\xA9\x8B\xC7",  // 固定電話 所沢・国分寺・立川ほか局
    "\x8C\xC5\x92\xE8\x93\x64\x98\x62\x20\x95\x90\x91\xA0\x96\xEC\x8E\x4F\x91\xE9\x81\x45\x8D\x91\x95\xAA\x8E"
    "\x9B\x8B\xC7",  // 固定電話 武蔵野三鷹・国分寺局
};

// Two years of calls, `calls` in all, written as the journal writes them.
std::uintmax_t WriteJournal(const fs::path& folder, std::size_t calls) {
  std::mt19937 random(2005);
  std::uintmax_t bytes = 0;
  const std::size_t per_year[2] = {calls / 2, calls - calls / 2};
  for (int year = 0; year < 2; ++year) {
    std::string text = calllog::JournalHeaderRow();
    for (std::size_t i = 0; i < per_year[year]; ++i) {
      const std::size_t serial = year * per_year[0] + i;
      const int day = static_cast<int>(i * 365 / per_year[year]);
      calllog::JournalCall call;
      char date[32];
      std::snprintf(date, sizeof date, "%04d/%02d/%02d", 2025 + year, day / 31 % 12 + 1, day % 28 + 1);
      call.date = date;
      char time[16];
      std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(8 + i % 10),
                    static_cast<int>(i % 60), static_cast<int>(serial % 60));
      call.time = time;
      const unsigned kind = random() % 10;
      char number[32];
      if (kind < 5) {
        std::snprintf(number, sizeof number, "0%d-%04u-%04u", 3 + kind % 4,
                      static_cast<unsigned>(random() % 10000), static_cast<unsigned>(serial % 10000));
        call.number = number;
        call.name = std::string(kFamilies[random() % 8]) + kKinds[random() % 4] + kParts[random() % 4] + " " +
                    kFamilies[random() % 8] + kGiven[random() % 4] + kKinds[2];
      } else if (kind < 7) {
        std::snprintf(number, sizeof number, "090-%04u-%04u", static_cast<unsigned>(random() % 10000),
                      static_cast<unsigned>(serial % 10000));
        call.number = number;
        call.name = std::string(kFamilies[random() % 8]) + kGiven[random() % 4] + kKinds[2];
      } else if (kind < 9) {
        std::snprintf(number, sizeof number, "0%d-%04u-%04u", 3 + kind % 4,
                      static_cast<unsigned>(random() % 10000), static_cast<unsigned>(serial % 10000));
        call.number = number;
        call.area = kAreas[random() % 3];
      } else {
        call.number =
            "\x94\xF1\x92\xCA\x92m/\x95\\\x8E\xA6\x8C\x97\x8AO/\x8C\xF6\x8FO\x93"
            "d\x98"
            "b";
      }
      text += calllog::JournalRow(call);
    }
    bench::WriteWhole(folder / calllog::JournalFileName(2025 + year), text);
    bytes += text.size();
  }
  return bytes;
}

// What the screen would show: every posted event, the layouts and paints.
void Settle() {
  for (int i = 0; i < 3; ++i) application::ProcessMessages();
}

// The floor: every journal file read whole and searched with memmem.
double FloorMs(const fs::path& folder, const std::string& needle) {
  const auto start = Clock::now();
  std::size_t found = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const int fd = ::open(entry.path().c_str(), O_RDONLY);
    if (fd < 0) continue;
    std::string bytes(static_cast<std::size_t>(fs::file_size(entry.path())), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    for (const char* at = bytes.data(); at < bytes.data() + got;) {
      const void* hit =
          ::memmem(at, static_cast<std::size_t>(bytes.data() + got - at), needle.data(), needle.size());
      if (!hit) break;
      ++found;
      at = static_cast<const char*>(hit) + 1;
    }
  }
  const auto end = Clock::now();
  if (found == 0) std::cerr << "journal_bench: the floor found nothing\n";
  return Ms(end - start);
}

struct Options {
  int rounds = 9;
  std::size_t calls = 100000;
};

}  // namespace

int main(int argc, char** argv) {
  try {
    bench::ReportTable table(argc, argv);
    Options o;
    int app_argc = 1;
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      if (arg.starts_with("--rounds="))
        o.rounds = std::clamp(std::stoi(std::string(arg.substr(9))), 3, 99);
      else if (arg.starts_with("--calls="))
        o.calls = std::clamp<std::size_t>(std::stoul(std::string(arg.substr(8))), 100, 1000000);
      else
        throw std::invalid_argument("unknown flag " + std::string(arg));
    }
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application::TApplication app(app_argc, argv);

    bench::ScratchFolder root("ringdex-bench-journal");
    const std::uintmax_t bytes = WriteJournal(root.path(), o.calls);
    const std::string size = bench::Fixed(static_cast<double>(bytes) / (1 << 20), 1) + " MiB";
    const std::string calls = std::to_string(o.calls);
    std::cout << "journal of " << calls << " calls, " << size << "\n";

    calllog::JournalWriter journal(root.path());
    // Opening: the first opening makes the window; each later one reads the files again.
    std::vector<double> openings;
    std::vector<double> floors;
    std::unique_ptr<TJournalForm> form;
    for (int round = 0; round < o.rounds; ++round) {
      const auto start = Clock::now();
      if (!form) {
        form = std::make_unique<TJournalForm>(journal);
        form->SetBounds(0, 0, 800, 600);
      }
      form->Reload();
      form->BringToFront();
      Settle();
      openings.push_back(Ms(Clock::now() - start));
      if (form->ListView1->RowCount() != o.calls)
        throw std::runtime_error("the window shows another number of calls");
      form->Close();
      Settle();
      floors.push_back(FloorMs(root.path(), "0312"));
    }
    const double open_ms = Median(openings);
    const double floor_ms = Median(floors);
    std::cout << "opening: median " << bench::Fixed(open_ms, 1) << " ms (first "
              << bench::Fixed(openings[0], 1) << " ms), floor " << bench::Fixed(floor_ms, 1) << " ms\n";

    // Typing: by name, by digits without hyphens, and back.
    const std::vector<std::string> typed = {"\x8E\x52",  // 山
                                            "\x8E\x52\x93\x63",
                                            "\x8E\x52\x93\x63\x8F\xA4",
                                            "\x8E\x52\x93\x63",
                                            "",
                                            "0",
                                            "03",
                                            "031",
                                            "0312",
                                            "03123",
                                            "0312",
                                            "031",
                                            "03",
                                            "0",
                                            ""};
    form->Reload();
    form->BringToFront();
    Settle();
    std::vector<double> keystrokes;
    for (int round = 0; round < o.rounds; ++round) {
      for (const std::string& text : typed) {
        const auto start = Clock::now();
        form->Edit1->SetText(text);
        form->Edit1Change();
        Settle();
        keystrokes.push_back(Ms(Clock::now() - start));
      }
    }
    const double key_ms = Median(keystrokes);
    const double key_max = *std::max_element(keystrokes.begin(), keystrokes.end());
    std::cout << "keystrokes: median " << bench::Fixed(key_ms, 2) << " ms, slowest "
              << bench::Fixed(key_max, 2) << " ms of " << keystrokes.size() << "\n";
    form.reset();

    // Per call: the row appended and flushed, against the floor doing the same.
    bench::ScratchFolder rows("ringdex-bench-journal-rows");
    calllog::JournalWriter writer(rows.path());
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mday = 1;
    const calllog::JournalCall call{"2026/01/01", "10:00:00", "090-1234-5678",
                                    "\x8E\x52\x93\x63\x8F\xA4\x93\x58", ""};
    const std::string row = calllog::JournalRow(call);
    writer.Add(t, call);
    writer.WritePending();  // the file made, with its header
    std::vector<double> appends;
    std::vector<double> floor_appends;
    const fs::path floor_file = rows / "floor.csv";
    for (int i = 0; i < o.rounds * 11; ++i) {
      writer.Add(t, call);
      auto start = Clock::now();
      writer.WritePending();
      appends.push_back(Us(Clock::now() - start));

      start = Clock::now();
      const int fd = ::open(floor_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
      if (fd < 0 || ::write(fd, row.data(), row.size()) != static_cast<ssize_t>(row.size()) ||
          ::fdatasync(fd) != 0) {
        throw std::runtime_error("the floor's append failed");
      }
      ::close(fd);
      floor_appends.push_back(Us(Clock::now() - start));
    }
    const double append_us = Median(appends);
    const double floor_append_us = Median(floor_appends);
    std::cout << "append: median " << bench::Fixed(append_us, 0) << " µs, floor "
              << bench::Fixed(floor_append_us, 0) << " µs\n";

    const std::string floor_text =
        "floor (the files read whole and searched with memmem) " + bench::Fixed(floor_ms, 1) + " ms";
    table.Row(
        "8",
        "opening the journal window on " + calls + " calls (" + size + ", two files): read, sorted, shown",
        bench::Fixed(open_ms, 1) + " ms median of " + std::to_string(o.rounds) +
            " (first, with the window made, " + bench::Fixed(openings[0], 1) + " ms)",
        floor_text + "; goal ≤ " + bench::Fixed(kOpenGoalMs, 0) + " ms",
        bench::Verdict(*std::max_element(openings.begin(), openings.end()) <= kOpenGoalMs));
    table.Row("8",
              "a keystroke of the journal's search over " + calls +
                  " calls (by name, by digits), filtered and shown",
              bench::Fixed(key_ms, 2) + " ms median, slowest " + bench::Fixed(key_max, 2) + " ms of " +
                  std::to_string(keystrokes.size()),
              floor_text + "; goal ≤ " + bench::Fixed(kKeystrokeGoalMs, 0) + " ms",
              bench::Verdict(key_max <= kKeystrokeGoalMs));
    table.Row(
        "8", "a call's journal row on the writer's thread: opened, its end read, appended, fdatasync, closed",
        bench::Fixed(append_us, 0) + " µs median of " + std::to_string(appends.size()),
        "floor (open O_APPEND, write, fdatasync, close) " + bench::Fixed(floor_append_us, 0) + " µs", "info");
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "journal_bench: " << e.what() << '\n';
    return 1;
  }
}
