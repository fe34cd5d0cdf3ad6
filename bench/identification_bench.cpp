// What one call costs.
//
// Figure 1: LookUpName + FormatNumber against the physical floor (read both
//   files whole, find the number with a plain byte search), at 1,000, 10,000
//   and 100,000 phone book entries: the last number, an absent one (the exact
//   search and the notation pass both read the whole book) and the last
//   number written with hyphens (found by the notation pass).
// Figure 2: the whole datagram handler of a running TForm1 (offscreen), fed
//   through a real loopback socket, at 10,000 entries, against figure 1.
// Figure 5: the per-call refresh from a 1 MB master phone book: datagrams per
//   second, and the read and write calls one copy makes.
//
// Extra flags: --table=PATH adds the summary rows to PATH (tools/bench.sh);
// --copy_probe=N only makes N master copies and ends (for strace -c).

#include "data_gen.h"
#include "loopback.h"
#include "report_table.h"

#include "platform/line_list.h"
#include "platform/forms/udp_receiver.h"
#include "platform/qt/call_list_view.h"
#include "ringdex/Unit1.h"
#include "ringdex/byte_search.h"
#include "ringdex/caller_id.h"
#include "ringdex/notation_search.h"
#include "ringdex/history.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kSizes[] = {1000, 10000, 100000};
constexpr std::size_t kHandlerEntries = 10000;
const fs::path kMemoryFolder = "/dev/shm";

bool HasMemoryFolder() {
  std::error_code ec;
  return fs::is_directory(kMemoryFolder, ec) && ::access(kMemoryFolder.c_str(), W_OK) == 0;
}

struct Data {
  bench::ScratchFolder root{"ringdex-bench-id"};
  fs::path area_file;
  std::size_t area_bytes = 0;
  std::map<std::size_t, fs::path> phone_books;
  std::map<std::size_t, bench::PhoneBookFacts> facts;
  // The same books with the last entry's number written 031-2345-6789.
  std::map<std::size_t, fs::path> notation_books;
  fs::path master_dir;
  bench::PhoneBookFacts master;
  fs::path history_100;     // a full call list, as the handler writes it after a call
  fs::path history_100000;  // the long history of the start figure
};

Data& TheData() {
  static Data data;
  return data;
}

void MakeData() {
  Data& d = TheData();
  d.area_file = d.root / "shigai.txt";
  d.area_bytes = bench::WriteAreaCodes(d.area_file, 2000);
  for (std::size_t size : kSizes) {
    d.phone_books[size] = d.root / ("teldic-" + std::to_string(size) + ".txt");
    d.facts[size] = bench::WritePhoneBook(d.phone_books[size], size);
    std::string text = bench::ReadWhole(d.phone_books[size]);
    const std::string& last = d.facts[size].last_number;
    text.replace(text.rfind(last), last.size(), last.substr(0, 3) + "-" + last.substr(3, 4) + "-" + last.substr(7));
    d.notation_books[size] = d.root / ("teldic-" + std::to_string(size) + "-notation.txt");
    bench::WriteWhole(d.notation_books[size], text);
  }
  d.master_dir = d.root / "master";
  fs::create_directory(d.master_dir);
  d.master = bench::WriteMasterPhoneBook(d.master_dir / "teldic.txt");
  d.history_100 = d.root / "history-100.txt";
  bench::WriteHistory(d.history_100, 100);
  d.history_100000 = d.root / "history-100000.txt";
  bench::WriteHistory(d.history_100000, 100000);
}

// ---- Figure 1 ----

void Identify(benchmark::State& state, const fs::path& phone_book, const fs::path& area_file,
              const std::string& number) {
  std::string note;
  for (auto _ : state) {
    std::string name = calllog::LookUpName(number, phone_book);
    std::string formatted = calllog::FormatNumber(number, note, area_file);
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(formatted);
  }
}

// The floor: the file into fresh uninitialised memory with as few reads as
// the system allows, then one glibc memmem (a good substring search;
// std::string_view::find stops at every "0" of a phone book and is no floor).
std::size_t ReadAndFind(const fs::path& file, std::string_view number) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string_view::npos;
  struct stat st {};
  ::fstat(fd, &st);
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  auto bytes = std::make_unique_for_overwrite<char[]>(size + 1);
  std::size_t used = 0;
  while (used <= size) {
    const ssize_t n = ::read(fd, bytes.get() + used, size + 1 - used);
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  const void* hit = ::memmem(bytes.get(), used, number.data(), number.size());
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.get()) : std::string_view::npos;
}

// The search alone, on the phone book already in memory: the lookup's own
// (FindBytes), glibc's memmem (the floor) and std::string_view::find; the
// first two also right after code that left the upper halves of the 256-bit
// registers in use, as code in the toolkit's libraries does in the logger.
enum class Search { kLookup, kMemmem, kFind, kLookupAfterWideCode, kMemmemAfterWideCode, kNotation, kFirstLook };

// One 256-bit instruction and no clearing after it: the compiler sees no
// wide register in use, so it adds none.
__attribute__((target("avx"))) void LeaveUpperHalvesInUse() {
  asm volatile("vpcmpeqb %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
}

bool HasWideRegisters() { return __builtin_cpu_supports("avx"); }

void SearchOnly(benchmark::State& state, const fs::path& phone_book, const std::string& number, Search how) {
  const std::string text = bench::ReadWhole(phone_book);
  const bool after_wide_code = how == Search::kLookupAfterWideCode || how == Search::kMemmemAfterWideCode;
  if (after_wide_code && !HasWideRegisters()) {
    state.SkipWithError("this processor has no 256-bit registers");
    return;
  }
  for (auto _ : state) {
    if (after_wide_code) LeaveUpperHalvesInUse();
    std::size_t at = 0;
    switch (how) {
      case Search::kLookup:
      case Search::kLookupAfterWideCode:
        at = calllog::FindBytes(text, number);
        break;
      case Search::kMemmem:
      case Search::kMemmemAfterWideCode: {
        const void* hit = ::memmem(text.data(), text.size(), number.data(), number.size());
        at = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string::npos;
        break;
      }
      case Search::kFind:
        at = std::string_view(text).find(number);
        break;
      case Search::kFirstLook: {
        const calllog::LookupFind found = calllog::FindForLookup(text, number);
        at = found.notation ? found.notation->word_start : found.exact.at;
        break;
      }
      case Search::kNotation: {
        const auto word = calllog::FindNotationWord(text, number);
        at = word ? word->word_start : std::string::npos;
        break;
      }
    }
    benchmark::DoNotOptimize(at);
  }
}

void Baseline(benchmark::State& state, const fs::path& phone_book, const fs::path& area_file,
              const std::string& number) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadAndFind(phone_book, number));
    benchmark::DoNotOptimize(ReadAndFind(area_file, number));
  }
}

// ---- A running logger ----

// A logger folder as the office has it: settings beside the program, data
// files in the current folder, which is the program folder too.
class RunningLogger {
 public:
  // `history_lines`: more than 100, so every call both trims a line and
  // inserts one, as in steady use.
  RunningLogger(const fs::path& phone_book, const fs::path& master_dir, bool auto_copy,
                const fs::path& base, std::size_t history_lines)
      : folder_("ringdex-bench-form", base), port_(bench::FreeUdpPort()) {
    fs::copy_file(phone_book, folder_ / "teldic.txt");
    fs::copy_file(TheData().area_file, folder_ / "shigai.txt");
    bench::WriteHistory(folder_ / "history.txt", history_lines);
    bench::WriteWhole(folder_ / "ringdex.ini",
                      bench::CrLfLines({"[DIC]", "DIR=" + master_dir.string(),
                                 std::string("AUTOCPY=") + (auto_copy ? "1" : "0"), "[SYSTEM]",
                                 "SERVERPORT=" + std::to_string(port_), "ALLOWFROM="}));
    previous_dir_ = fs::current_path();
    fs::current_path(folder_.path());
    form_ = std::make_unique<TForm1>(folder_ / "ringdex.ini", folder_.path());
    form_->Show();
    // The seam: the form's own event, wrapped to count and time each run.
    inner_ = form_->NMUDP1->OnDataReceived;
    form_->NMUDP1->OnDataReceived = [this](int bytes, const std::string& from, int port) {
      const auto start = Clock::now();
      inner_(bytes, from, port);
      handler_time_ += Clock::now() - start;
      ++handled_;
    };
    // Wakes the wait below now and then, so a lost datagram cannot hang it.
    wake_.start(50);
    QCoreApplication::processEvents();
    sender_ = std::make_unique<bench::LoopbackSender>(port_);
  }

  ~RunningLogger() {
    sender_.reset();
    form_.reset();
    std::error_code ec;
    fs::current_path(previous_dir_, ec);
  }

  // Sends one datagram, runs the event loop until the handler is done, then
  // lets the window repaint what the handler changed.
  bool SendAndWait(std::string_view datagram) {
    const std::uint64_t before = handled_;
    if (!sender_->Send(datagram)) return false;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (handled_ == before) {
      if (Clock::now() > deadline) return false;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
  }

  double HandlerSeconds() const { return std::chrono::duration<double>(handler_time_).count(); }

 private:
  bench::ScratchFolder folder_;
  int port_;
  fs::path previous_dir_;
  std::unique_ptr<TForm1> form_;
  std::function<void(int, const std::string&, int)> inner_;
  std::unique_ptr<bench::LoopbackSender> sender_;
  QTimer wake_;
  Clock::duration handler_time_{};
  std::uint64_t handled_ = 0;
};

std::string CallDatagram(const std::string& number) {
  return "<190>rtx1000: [ISDN] Detect call at bri1 from " + number + "/5 to 0312345678/1";
}

const std::string kOtherDatagram =
    "<190>rtx1000: [INSPECT] PP[01][out][101] TCP 192.168.0.10:51234 > 203.0.113.5:80 (2005/06/10 "
    "14:03:27)";

// `base`: where the logger's folder goes; empty for the system's temporary
// folder (on disk here), kMemoryFolder for a memory file system, where a
// flush to disk costs nothing: the difference is what the disk costs.
//
// `number`, for a call: after each datagram, untimed, the lookup and the
// formatting of that number are timed on their own too, in the same state of
// the processor's caches as the handler met (just after a repaint). The
// handler's own share is the difference; figure 1, measured in a tight loop
// with warm caches, is a little lower than this.
void HandlerRun(benchmark::State& state, const fs::path& phone_book, const fs::path& master_dir,
                bool auto_copy, const std::string& datagram, const fs::path& base,
                std::size_t history_lines, const std::string& number) {
  RunningLogger logger(phone_book, master_dir, auto_copy, base, history_lines);
  Clock::duration identify{};
  std::string note;
  for (auto _ : state) {
    if (!logger.SendAndWait(datagram)) {
      state.SkipWithError("a datagram was not handled within 5 s");
      break;
    }
    if (!number.empty()) {
      state.PauseTiming();
      const auto start = Clock::now();
      benchmark::DoNotOptimize(calllog::LookUpName(number));
      benchmark::DoNotOptimize(calllog::FormatNumber(number, note));
      identify += Clock::now() - start;
      state.ResumeTiming();
    }
  }
  state.counters["handler_us"] = benchmark::Counter(logger.HandlerSeconds() * 1e6,
                                                    benchmark::Counter::kAvgIterations);
  if (!number.empty()) {
    state.counters["identify_us"] = benchmark::Counter(
        std::chrono::duration<double, std::micro>(identify).count(), benchmark::Counter::kAvgIterations);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void CopyOnly(benchmark::State& state) {
  bench::ScratchFolder destination("ringdex-bench-copy");
  const std::string master_dir = TheData().master_dir.string();
  for (auto _ : state) {
    if (!calllog::CopyMasterPhoneBook(master_dir, destination / "teldic.txt")) {
      state.SkipWithError("the master copy failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TheData().master.bytes));
}

// The floor of a copy: one read, one write, no flush to the disk.
void CopyFloor(benchmark::State& state, bool flush) {
  bench::ScratchFolder destination("ringdex-bench-copy");
  const fs::path master = TheData().master_dir / "teldic.txt";
  const fs::path target = destination / "teldic.txt";
  for (auto _ : state) {
    const std::string bytes = bench::ReadWhole(master);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    if (flush) ::fsync(fd);
    ::close(fd);
  }
}

// ---- Where the time of figures 2 and 4 goes ----

// The write of the call list after each call, which the writer thread does
// now, off the handler.
void HistorySaveAfterCall(benchmark::State& state) {
  bench::ScratchFolder folder("ringdex-bench-history");
  calllog::HistoryFile source(TheData().history_100);
  LineList lines;
  source.Load(lines);
  calllog::HistoryFile file(folder / "history.txt");
  for (auto _ : state) {
    if (!file.SaveQuietly(lines)) {
      state.SkipWithError("the history was not written");
      break;
    }
  }
}

// What the handler still does for the history: the list's text, handed to
// the writer thread. With the long history still loaded, that is 4 MiB.
void ListText(benchmark::State& state) {
  LineList lines;
  calllog::HistoryFile(TheData().history_100000).Load(lines);
  for (auto _ : state) benchmark::DoNotOptimize(lines.Text());
}

// Loading the long history: the byte-exact line list alone, and the list
// behind the call list control, which builds the control's document too.
void HistoryLoad(benchmark::State& state, bool into_control) {
  for (auto _ : state) {
    calllog::HistoryFile file(TheData().history_100000);
    if (into_control) {
      LineList lines;
      CallListView memo(lines);
      file.Load(memo.Lines());
      benchmark::DoNotOptimize(memo.Lines().Count());
    } else {
      LineList lines;
      file.Load(lines);
      benchmark::DoNotOptimize(lines.Count());
    }
  }
}

// What every datagram does to the list (the trim at index 100) and what a
// call adds (a line on top), with a long history loaded.
void TrimAndInsert(benchmark::State& state) {
  LineList lines;
  calllog::HistoryFile(TheData().history_100000).Load(lines);
  for (auto _ : state) {
    lines.Delete(100);
    lines.Insert(0, "2005/06/10 14:03:27 0299912345");
  }
}

// ---- How many read and write calls one copy makes ----

struct IoCalls {
  long long reads = 0;
  long long writes = 0;
};

IoCalls ProcessIoCalls() {
  std::ifstream io("/proc/self/io");
  IoCalls calls;
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") calls.reads = value;
    if (key == "syscw:") calls.writes = value;
  }
  return calls;
}

// Read and write calls per copy, counted by the kernel for this process.
std::pair<double, double> CallsPerCopy(int copies) {
  bench::ScratchFolder destination("ringdex-bench-copy");
  const std::string master_dir = TheData().master_dir.string();
  // Reading /proc/self/io is itself a few read calls: measured with no copy
  // in between, and taken off.
  const IoCalls idle_before = ProcessIoCalls();
  const IoCalls idle_after = ProcessIoCalls();
  const IoCalls before = ProcessIoCalls();
  for (int i = 0; i < copies; ++i) calllog::CopyMasterPhoneBook(master_dir, destination / "teldic.txt");
  const IoCalls after = ProcessIoCalls();
  const long long reads = (after.reads - before.reads) - (idle_after.reads - idle_before.reads);
  const long long writes = (after.writes - before.writes) - (idle_after.writes - idle_before.writes);
  return {static_cast<double>(reads) / copies, static_cast<double>(writes) / copies};
}

// ---- Collecting the results for the summary ----

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // Repeated benchmarks: their median; the others: their one run.
      const bool repeated = run.repetitions > 1;
      const bool wanted = repeated ? (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                                   : run.run_type == Run::RT_Iteration;
      if (!wanted) continue;
      Result& r = results_[run.run_name.function_name];
      r.seconds.push_back(run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
      for (const auto& [name, counter] : run.counters) r.counters[name].push_back(counter.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Median over the repetitions; 0 when the benchmark did not run.
  double Seconds(const std::string& name) const { return Median(Find(name, nullptr)); }
  double Counter(const std::string& name, const std::string& counter) const {
    return Median(Find(name, &counter));
  }

 private:
  struct Result {
    std::vector<double> seconds;
    std::map<std::string, std::vector<double>> counters;
  };

  std::vector<double> Find(const std::string& name, const std::string* counter) const {
    const auto it = results_.find(name);
    if (it == results_.end()) return {};
    if (counter == nullptr) return it->second.seconds;
    const auto c = it->second.counters.find(*counter);
    return c == it->second.counters.end() ? std::vector<double>{} : c->second;
  }

  static double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }

  std::map<std::string, Result> results_;
};

std::string Name(const std::string& kind, const std::string& which, std::size_t size) {
  return kind + "/" + which + "/" + std::to_string(size);
}

void Register() {
  Data& d = TheData();
  for (std::size_t size : kSizes) {
    const bench::PhoneBookFacts& f = d.facts[size];
    for (const auto& [which, number] : {std::pair{std::string("last"), f.last_number},
                                        std::pair{std::string("absent"), f.absent_number}}) {
      benchmark::RegisterBenchmark(Name("fig1_identify", which, size).c_str(), Identify,
                                   d.phone_books[size], d.area_file, number)
          ->Unit(benchmark::kMicrosecond)
          ->Repetitions(3)
          ->DisplayAggregatesOnly(true);
      benchmark::RegisterBenchmark(Name("fig1_baseline", which, size).c_str(), Baseline,
                                   d.phone_books[size], d.area_file, number)
          ->Unit(benchmark::kMicrosecond)
          ->Repetitions(3)
          ->DisplayAggregatesOnly(true);
      for (const auto& [kind, how] : {std::pair{"fig1_search_lookup", Search::kLookup},
                                      std::pair{"fig1_search_notation", Search::kNotation},
                                      std::pair{"fig1_search_first_look", Search::kFirstLook},
                                      std::pair{"fig1_search_memmem", Search::kMemmem},
                                      std::pair{"fig1_search_find", Search::kFind},
                                      std::pair{"fig1_search_lookup_after_wide", Search::kLookupAfterWideCode},
                                      std::pair{"fig1_search_memmem_after_wide", Search::kMemmemAfterWideCode}}) {
        benchmark::RegisterBenchmark(Name(kind, which, size).c_str(), SearchOnly, d.phone_books[size], number,
                                     how)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(3)
            ->DisplayAggregatesOnly(true);
      }
    }
  }
  for (std::size_t size : kSizes) {
    // The last number written with hyphens: no word holds it as it is.
    const std::string& number = d.facts[size].last_number;
    benchmark::RegisterBenchmark(Name("fig1_identify", "notation", size).c_str(), Identify,
                                 d.notation_books[size], d.area_file, number)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true);
    benchmark::RegisterBenchmark(Name("fig1_baseline", "notation", size).c_str(), Baseline,
                                 d.notation_books[size], d.area_file, number)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true);
  }
  const bench::PhoneBookFacts& f = d.facts[kHandlerEntries];
  const fs::path& book = d.phone_books[kHandlerEntries];
  struct HandlerCase {
    std::string name;
    bool auto_copy;
    std::string datagram;
    std::string number;  // for a call in figure 2: timed alone as well
  };
  const std::vector<HandlerCase> cases = {
      {"fig2_handler/call_last", false, CallDatagram(f.last_number), f.last_number},
      {"fig2_handler/call_absent", false, CallDatagram(f.absent_number), f.absent_number},
      {"fig2_handler/other", false, kOtherDatagram, ""},
      {"fig5_refresh/call_last", true, CallDatagram(d.master.last_number), ""},
      {"fig5_refresh/other", true, kOtherDatagram, ""},
  };
  std::vector<std::pair<std::string, fs::path>> places = {{"", fs::path()}};
  if (HasMemoryFolder()) places.emplace_back("_memory_fs", kMemoryFolder);
  for (const auto& [suffix, base] : places) {
    for (const HandlerCase& c : cases) {
      benchmark::RegisterBenchmark((c.name + suffix).c_str(), HandlerRun, book, d.master_dir,
                                   c.auto_copy, c.datagram, base, std::size_t{120}, c.number)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime()
          ->MinTime(1.0);
    }
  }
  // The list written after each call is the whole list: with the long history
  // of the start figure still loaded, each call writes all of it.
  benchmark::RegisterBenchmark("fig2_handler/call_last_long_history", HandlerRun, book, d.master_dir,
                               false, CallDatagram(f.last_number), fs::path(), std::size_t{100000},
                               f.last_number)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime()
      ->MinTime(1.0);
  benchmark::RegisterBenchmark("fig2_parts/history_save_100_lines", HistorySaveAfterCall)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("fig2_parts/list_text_100000_lines", ListText)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("fig4_parts/history_load_100000_lines/line_list", HistoryLoad, false)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("fig4_parts/history_load_100000_lines/call_list_control", HistoryLoad,
                               true)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("fig3_parts/trim_and_insert_100000_lines", TrimAndInsert)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("fig5_copy/CopyMasterPhoneBook", CopyOnly)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("fig5_copy/floor_read_write", CopyFloor, false)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("fig5_copy/floor_read_write_fsync", CopyFloor, true)
      ->Unit(benchmark::kMicrosecond);
}

std::string Us(double seconds) { return bench::Fixed(seconds * 1e6, 1) + " µs"; }

std::string Kb(std::size_t bytes) { return bench::Fixed(static_cast<double>(bytes) / 1024, 0) + " KiB"; }

void Summarise(const Collector& c, bench::ReportTable& table, std::pair<double, double> io_calls) {
  Data& d = TheData();
  std::cout << "\nFigure 1: LookUpName + FormatNumber against reading both files and one find\n";
  // A number found by the exact search, one that no word names (both passes
  // read the whole book), one found by the notation pass.
  const std::pair<std::string, double> kinds[] = {
      {"last", 1.5}, {"absent", 1.3}, {"notation", 1.5}};
  for (std::size_t size : kSizes) {
    for (const auto& [which, goal] : kinds) {
      const double t = c.Seconds(Name("fig1_identify", which, size));
      const double b = c.Seconds(Name("fig1_baseline", which, size));
      if (t == 0 || b == 0) continue;
      const double ratio = t / b;
      const std::string number = which == "notation" ? "last number written 031-2345-6789" : which + " number";
      table.Row("1", "LookUpName+FormatNumber, " + number + ", " + std::to_string(size) + " entries (" +
                         Kb(d.facts[size].bytes) + ")",
                Us(t) + " = " + bench::Fixed(ratio, 2) + "× baseline",
                "baseline (read + memmem) " + Us(b) + "; goal ≤ " + bench::Fixed(goal, 2) + "×",
                bench::Verdict(ratio <= goal));
    }
  }
  // The search alone, in memory: the lookup's against glibc's memmem.
  for (std::size_t size : kSizes) {
    for (const std::string which : {"last", "absent"}) {
      const double own = c.Seconds(Name("fig1_search_lookup", which, size));
      const double floor = c.Seconds(Name("fig1_search_memmem", which, size));
      const double find = c.Seconds(Name("fig1_search_find", which, size));
      if (own == 0 || floor == 0) continue;
      table.Row("1", "the lookup's search alone (in memory), " + which + " number, " + std::to_string(size) +
                         " entries",
                Us(own) + " = " + bench::Fixed(own / floor, 2) + "× memmem",
                "memmem " + Us(floor) + ", std::string_view::find " + Us(find) + "; goal ≤ 1.30×",
                bench::Verdict(own <= 1.3 * floor));
      const double first_look = c.Seconds(Name("fig1_search_first_look", which, size));
      table.Row("1", "the lookup's first look at the bytes (in memory), " + which + " number, " + std::to_string(size) +
                         " entries: the exact search and the text-mode test, 32 bytes at a time where the processor can" +
                         (which == "absent" ? ", then the notation pass" : ""),
                Us(first_look) + " = " + bench::Fixed(first_look / floor, 2) + "× memmem", "memmem " + Us(floor),
                "figure");
      if (which == "absent") {
        const double notation = c.Seconds(Name("fig1_search_notation", which, size));
        table.Row("1", "the notation pass alone (in memory), absent number, " + std::to_string(size) + " entries",
                  Us(notation) + " = " + bench::Fixed(notation / floor, 2) + "× memmem",
                  "memmem " + Us(floor) + "; runs only when the exact search found nothing", "figure");
      }
      const double own_wide = c.Seconds(Name("fig1_search_lookup_after_wide", which, size));
      const double floor_wide = c.Seconds(Name("fig1_search_memmem_after_wide", which, size));
      if (own_wide == 0 || floor_wide == 0) continue;
      table.Row("1", "the same after code that left the 256-bit registers' upper halves in use, " + which +
                         " number, " + std::to_string(size) + " entries",
                Us(own_wide) + " = " + bench::Fixed(own_wide / floor_wide, 2) + "× memmem",
                "memmem " + Us(floor_wide) + "; the search alone above " + Us(own) + "; goal ≤ 1.30×",
                bench::Verdict(own_wide <= 1.3 * floor_wide));
    }
  }
  // Linear growth: the cost per byte does not rise with the file.
  for (const std::string which : {"last", "absent"}) {
    const double t10 = c.Seconds(Name("fig1_identify", which, 10000));
    const double t100 = c.Seconds(Name("fig1_identify", which, 100000));
    if (t10 == 0 || t100 == 0) continue;
    const double bytes10 = static_cast<double>(d.facts[10000].bytes + d.area_bytes);
    const double bytes100 = static_cast<double>(d.facts[100000].bytes + d.area_bytes);
    const double growth = (t100 / t10) / (bytes100 / bytes10);
    table.Row("1", "growth 10,000 → 100,000 entries, " + which + " number",
              bench::Fixed(t100 / t10, 2) + "× time for " + bench::Fixed(bytes100 / bytes10, 2) +
                  "× bytes (" + bench::Fixed(t100 * 1e9 / bytes100, 2) + " ns/byte)",
              "linear: time ratio ≤ 1.2 × bytes ratio", bench::Verdict(growth <= 1.2));
  }

  const double fig1 = c.Seconds(Name("fig1_identify", "last", kHandlerEntries));
  const double fig1_absent = c.Seconds(Name("fig1_identify", "absent", kHandlerEntries));
  for (const std::string place : {"", "_memory_fs"}) {
    const std::string where = place.empty() ? "" : ", folder on a memory file system (flushes free)";
    for (const auto& [which, identify] : {std::pair{std::string("call_last"), fig1},
                                          std::pair{std::string("call_absent"), fig1_absent}}) {
      const std::string name = "fig2_handler/" + which + place;
      const double handler = c.Counter(name, "handler_us") * 1e-6;
      const double alone = c.Counter(name, "identify_us") * 1e-6;
      const double round_trip = c.Seconds(name);
      if (handler == 0) continue;
      const double added = handler - alone;
      table.Row("2", "handler of a call datagram (" + which.substr(5) + " number), 10,000 entries" + where,
                Us(handler) + " in the handler (" + Us(round_trip) + " socket to painted); adds " +
                    Us(added) + " to the lookup and formatting timed alone beside it (" + Us(alone) + ")",
                "figure 1: " + Us(identify) + "; goal: adds ≤ 200 µs",
                bench::Verdict(added <= 200e-6));
    }
  }
  if (const double handler = c.Counter("fig2_handler/call_last_long_history", "handler_us") * 1e-6;
      handler > 0) {
    const double alone = c.Counter("fig2_handler/call_last_long_history", "identify_us") * 1e-6;
    table.Row("2", "handler of a call datagram (last number), 10,000 entries, 100,000-line history loaded",
              Us(handler) + " in the handler; adds " + Us(handler - alone) +
                  " to the lookup and formatting timed alone beside it (" + Us(alone) + ")",
              "figure 1: " + Us(fig1) + "; goal: adds ≤ 200 µs",
              bench::Verdict(handler - alone <= 200e-6));
  }
  if (const double text = c.Seconds("fig2_parts/list_text_100000_lines"); text > 0) {
    table.Row("2", "of which: the list's text handed to the writer thread, 100,000 lines (4 MiB)",
              Us(text), "(part of the handler; memory already in use)", "info");
  }
  if (const double save = c.Seconds("fig2_parts/history_save_100_lines"); save > 0) {
    table.Row("2", "history.txt written after each call (100 lines, atomic, 2 fsyncs)", Us(save),
              "(on the writer thread, not in the handler)", "info");
  }
  if (const double other = c.Counter("fig2_handler/other", "handler_us"); other > 0) {
    table.Row("2", "handler of a datagram that is not a call", Us(other * 1e-6),
              "(trim and phrase search only)", "info");
  }

  for (const std::string place : {"", "_memory_fs"}) {
    for (const std::string which : {"call_last", "other"}) {
      const double t = c.Seconds("fig5_refresh/" + which + place);
      if (t == 0) continue;
      table.Row("5", "per-call refresh, 1 MiB master (" + Kb(d.master.bytes) + "), " +
                         (which == "other" ? "non-call datagram" : "call datagram (last entry)") +
                         (place.empty() ? "" : ", memory file system"),
                bench::Fixed(1 / t, 0) + " datagrams/s (" + Us(t) + " each)", "report only", "info");
    }
  }
  if (const double copy = c.Seconds("fig5_copy/CopyMasterPhoneBook"); copy > 0) {
    table.Row("5", "CopyMasterPhoneBook alone, 1 MiB master", Us(copy),
              "floor: read+write " + Us(c.Seconds("fig5_copy/floor_read_write")) +
                  ", with fsync " + Us(c.Seconds("fig5_copy/floor_read_write_fsync")),
              "info");
  }
  {
    const double list = c.Seconds("fig4_parts/history_load_100000_lines/line_list");
    const double control = c.Seconds("fig4_parts/history_load_100000_lines/call_list_control");
    if (list > 0 && control > 0) {
      table.Row("4", "of the start: loading a 100,000-line history",
                bench::Fixed(control * 1e3, 0) + " ms into the call list control",
                "of which the byte-exact line list: " + bench::Fixed(list * 1e3, 0) + " ms", "info");
    }
  }
  if (const double trim = c.Seconds("fig3_parts/trim_and_insert_100000_lines"); trim > 0) {
    table.Row("3", "of each datagram: the trim at index 100, plus a line on top, in a 100,000-line list",
              Us(trim), "(the line list alone)", "info");
  }
  table.Row("5", "read / write calls per master copy (/proc/self/io)",
            bench::Fixed(io_calls.first, 2) + " reads, " + bench::Fixed(io_calls.second, 2) +
                " writes",
            "goal: one read, one write",
            bench::Verdict(io_calls.first <= 1.05 && io_calls.second <= 1.05));
}

int TakeIntFlag(int& argc, char** argv, std::string_view flag, int fallback) {
  int value = fallback;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(flag)) {
      value = std::atoi(argv[i] + flag.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  bench::ReportTable table(argc, argv);
  const int copy_probe = TakeIntFlag(argc, argv, "--copy_probe=", -1);

  MakeData();
  if (copy_probe >= 0) {
    bench::ScratchFolder destination("ringdex-bench-copy");
    for (int i = 0; i < copy_probe; ++i) {
      calllog::CopyMasterPhoneBook(TheData().master_dir.string(), destination / "teldic.txt");
    }
    return 0;
  }
  // Before the toolkit starts threads of its own that could read meanwhile.
  const auto io_calls = CallsPerCopy(50);

  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication app(qt_argc, qt_argv);

  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  Summarise(collector, table, io_calls);
  benchmark::Shutdown();
  return 0;
}
