// Figure 6: what a call costs, measured from outside, against the floor in
// the same run. The built logger and bench/floor.c (the least work any
// implementation must do) each serve a folder with the same teldic.txt,
// shigai.txt and history.txt. A call is one datagram sent over 127.0.0.1;
// its time runs until history.txt has been replaced (inotify) by a file whose
// first line is that call. The number is held by no entry and starts with no
// area prefix, so both files are read to their end every time.
//
// The programs run side by side for the whole of one size and take calls in
// turns, round after round. Each round gives one ratio, the logger's median
// over the floor's median, so that a change of the machine's load between
// rounds falls on both alike. The figure is the median of the rounds'
// ratios, with their spread (lowest and highest) and the load average seen.
// Phone books of 1,000 / 10,000 / 100,000 entries; goal: a median at most
// 1.2 times the floor at 1,000 entries and 1.1 times at the larger sizes.
//
// --other=PATH times a second build of the logger in the same turns (a
// change measured against the build without it); its ratio to the floor
// and to the first build are printed beside the figure.
//
// Flags: --rounds=9 --calls=41 (per program and round) --settle_ms=50
//        --entries=1000,10000,100000 --binary=PATH --floor=PATH --other=PATH
//        --table=PATH --raw=PATH (appends "entries round program µs" for
//        every call)

#include "data_gen.h"
#include "loopback.h"
#include "report_table.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// The goal at a phone book size: a small book leaves the toolkit's share of
// a call the largest part of it.
double Goal(std::size_t entries) { return entries <= 1000 ? 1.20 : 1.10; }

struct Options {
  std::string binary = RINGDEX_BINARY;
  std::string floor = FLOOR_BINARY;
  std::string other;  // a second logger build, when given
  // A flushed write's time moves by a tenth and more from one moment to the
  // next (the disk's, the host's): forty calls a round keep a round's median
  // steady, and nine rounds the median of the rounds.
  int rounds = 9;
  int calls = 41;
  std::chrono::milliseconds settle{50};
  std::vector<std::size_t> entries{1000, 10000, 100000};
  std::string raw;  // every call's time, one line each, when given
};

// "1000,100000" as sizes.
std::vector<std::size_t> SizeList(std::string_view text) {
  std::vector<std::size_t> sizes;
  while (!text.empty()) {
    const std::size_t comma = std::min(text.find(','), text.size());
    sizes.push_back(std::clamp<std::size_t>(std::stoul(std::string(text.substr(0, comma))), 1, 100000));
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  return sizes;
}

// One program serving a port, started in `run` (its current folder).
class Served {
 public:
  Served(const std::vector<std::string>& argv, const fs::path& run, const fs::path& xdg, int port)
      : port_(port) {
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      if (::chdir(run.c_str()) != 0) ::_exit(126);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
  }
  ~Served() {
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 2000; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(1ms);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Served(const Served&) = delete;
  Served& operator=(const Served&) = delete;

  bool WaitUntilBound() const {
    const auto deadline = Clock::now() + 30s;
    while (!bench::ReadUdpSocketState(port_)) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

 private:
  pid_t pid_ = -1;
  int port_;
};

// The first line of history.txt, without its line end.
std::string FirstLine(const fs::path& file) {
  const std::string text = bench::ReadWhole(file);
  return text.substr(0, text.find("\r\n"));
}

// One folder for one program: bin/ (the logger and its ringdex.ini), run/
// (its current folder with the data files), xdg/ (its own runtime folder).
struct Folder {
  bench::ScratchFolder root;
  fs::path bin, run, xdg;
  int port = bench::FreeUdpPort();

  Folder(const std::string& label, std::size_t entries) : root("ringdex-bench-latency-" + label) {
    bin = root / "bin";
    run = root / "run";
    xdg = root / "xdg";
    for (const fs::path& dir : {bin, run, xdg}) fs::create_directory(dir);
    fs::permissions(xdg, fs::perms::owner_all);
    bench::WritePhoneBook(run / "teldic.txt", entries);
    bench::WriteAreaCodes(run / "shigai.txt", 2000);
    bench::WriteHistory(run / "history.txt", 100);
  }
};

// A program under test: its folder, the process, and the numbers it was sent.
class Contender {
 public:
  Contender(const Folder& folder, const std::vector<std::string>& argv)
      : folder_(folder),
        served_(argv, folder.run, folder.xdg, folder.port),
        watch_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
        sender_(folder.port) {
    if (watch_ < 0 || ::inotify_add_watch(watch_, folder.run.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
      throw std::runtime_error("inotify failed");
    }
  }
  ~Contender() { ::close(watch_); }
  Contender(const Contender&) = delete;
  Contender& operator=(const Contender&) = delete;

  bool Ready(std::chrono::milliseconds settle) {
    if (!served_.WaitUntilBound()) return false;
    // The logger's window shown and its loop serving; then three calls to
    // warm the page cache and the first faults.
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < 3; ++i) {
      if (!TimeCall(settle)) return false;
    }
    return true;
  }

  // Sends one call and waits for it: the time from the send until
  // history.txt was replaced by a file that begins with it, or nothing when
  // it did not arrive within 10 s.
  std::optional<double> TimeCall(std::chrono::milliseconds settle) {
    const std::string number = "079" + std::to_string(10000000 + next_number_++);
    const std::string datagram = "<190>rtx1000: [ISDN] Detect call at bri1 from " + number + "/5 to 0312345678/1";
    alignas(inotify_event) char events[4096];
    while (::read(watch_, events, sizeof events) > 0) {
    }
    const auto sent = Clock::now();
    sender_.Send(datagram);
    bool seen = false;
    while (!seen && Clock::now() - sent < 10s) {
      pollfd pfd{watch_, POLLIN, 0};
      if (::poll(&pfd, 1, 100) <= 0) continue;
      const ssize_t n = ::read(watch_, events, sizeof events);
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0 && std::strcmp(event->name, "history.txt") == 0 &&
            FirstLine(folder_.run / "history.txt").ends_with(number)) {
          seen = true;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (!seen) return std::nullopt;
    const double time = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
    // At rest again (the folder flush after the rename, the logger's writer
    // thread and repaint), so that no call pays for the one before.
    std::this_thread::sleep_for(settle);
    return time;
  }

 private:
  const Folder& folder_;
  Served served_;
  int watch_;
  bench::LoopbackSender sender_;
  int next_number_ = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t mid = v.size() / 2;
  return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// The programs a round times, in the order of the first call of a round.
enum Program { kFloor, kLogger, kOther };
constexpr const char* kProgramNames[] = {"floor", "logger", "other"};

struct Rounds {
  // Per round: the logger's median over the floor's; the other build's over
  // the floor's and over the logger's, when there is one.
  std::vector<double> ratios;
  std::vector<double> other_ratios;
  std::vector<double> other_to_logger;
  std::vector<double> medians[3];
  std::string load_before;
  std::string load_after;
};

// A logger's folder with the build at `binary` and its ringdex.ini.
void InstallLogger(const Folder& folder, const std::string& binary) {
  fs::copy_file(binary, folder.bin / "ringdex");
  bench::WriteWhole(folder.bin / "ringdex.ini",
                    "[SYSTEM]\r\nSERVERPORT=" + std::to_string(folder.port) + "\r\nALLOWFROM=\r\n");
}

// The rounds for one phone book size; empty ratios when a program did not answer.
Rounds RunSize(const Options& o, std::size_t entries) {
  Folder floor_folder("floor", entries);
  Folder logger_folder("ringdex", entries);
  InstallLogger(logger_folder, o.binary);
  std::optional<Folder> other_folder;
  if (!o.other.empty()) {
    other_folder.emplace("ringdex-other", entries);
    InstallLogger(*other_folder, o.other);
  }
  Contender floor(floor_folder, {o.floor, std::to_string(floor_folder.port)});
  Contender logger(logger_folder, {(logger_folder.bin / "ringdex").string()});
  std::optional<Contender> other;
  if (other_folder) other.emplace(*other_folder, std::vector<std::string>{(other_folder->bin / "ringdex").string()});
  std::vector<Contender*> programs = {&floor, &logger};
  if (other) programs.push_back(&*other);
  const int count = static_cast<int>(programs.size());
  Rounds result;
  for (Contender* program : programs) {
    if (!program->Ready(o.settle)) return result;
  }

  result.load_before = LoadAverage();
  std::optional<std::ofstream> raw;
  if (!o.raw.empty()) raw.emplace(o.raw, std::ios::app);
  for (int round = 0; round < o.rounds; ++round) {
    // Call by call in turns, each program first in its share of the turns:
    // all meet the same moments of the machine's load.
    std::vector<double> times[3];
    for (int i = 0; i < o.calls; ++i) {
      for (int k = 0; k < count; ++k) {
        const int which = (i + k) % count;
        const std::optional<double> time = programs[which]->TimeCall(o.settle);
        if (!time) {
          result.ratios.clear();
          return result;
        }
        times[which].push_back(*time);
        if (raw) *raw << entries << ' ' << round + 1 << ' ' << kProgramNames[which] << ' ' << *time << '\n';
      }
    }
    double median[3] = {};
    for (int k = 0; k < count; ++k) {
      median[k] = Median(times[k]);
      result.medians[k].push_back(median[k]);
    }
    result.ratios.push_back(median[kLogger] / median[kFloor]);
    std::cout << "  " << entries << " entries, round " << round + 1 << ": floor " << bench::Fixed(median[kFloor], 0)
              << " µs, logger " << bench::Fixed(median[kLogger], 0) << " µs, ratio "
              << bench::Fixed(result.ratios.back(), 3);
    if (other) {
      result.other_ratios.push_back(median[kOther] / median[kFloor]);
      result.other_to_logger.push_back(median[kOther] / median[kLogger]);
      std::cout << "; other build " << bench::Fixed(median[kOther], 0) << " µs, ratio "
                << bench::Fixed(result.other_ratios.back(), 3);
    }
    std::cout << "\n";
  }
  result.load_after = LoadAverage();
  return result;
}

// "1.04× the floor (rounds 0.98–1.10×, 9 rounds of 41 calls each)"
std::string RatioText(const std::vector<double>& ratios, const std::string& against, int calls) {
  const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
  return bench::Fixed(Median(ratios), 2) + "× " + against + " (rounds " + bench::Fixed(*lowest, 2) + "–" +
         bench::Fixed(*highest, 2) + "×, " + std::to_string(ratios.size()) + " rounds of " + std::to_string(calls) +
         " calls each)";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    bench::ReportTable table(argc, argv);
    Options o;
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      if (arg.starts_with("--rounds=")) o.rounds = std::clamp(std::stoi(std::string(arg.substr(9))), 5, 99);
      else if (arg.starts_with("--calls=")) o.calls = std::clamp(std::stoi(std::string(arg.substr(8))), 3, 500);
      else if (arg.starts_with("--settle_ms=")) o.settle = std::chrono::milliseconds(std::clamp(std::stoi(std::string(arg.substr(12))), 10, 1000));
      else if (arg.starts_with("--entries=")) o.entries = SizeList(arg.substr(10));
      else if (arg.starts_with("--raw=")) o.raw = arg.substr(6);
      else if (arg.starts_with("--binary=")) o.binary = arg.substr(9);
      else if (arg.starts_with("--floor=")) o.floor = arg.substr(8);
      else if (arg.starts_with("--other=")) o.other = arg.substr(8);
      else throw std::invalid_argument("unknown flag " + std::string(arg));
    }
    for (const std::size_t entries : o.entries) {
      const std::string measure = "call datagram → its line in an fsynced history.txt, from outside, " +
                                  std::to_string(entries) + " entries";
      const Rounds r = RunSize(o, entries);
      if (r.ratios.empty()) {
        table.Row("6", measure, "a program did not answer", "", "MISSED");
        continue;
      }
      const double ratio = Median(r.ratios);
      const double goal = Goal(entries);
      const std::string load = "load average " + r.load_before + " → " + r.load_after;
      std::cout << entries << " entries: median ratio " << bench::Fixed(ratio, 3) << " against the floor, " << load
                << "\n";
      table.Row("6", measure,
                RatioText(r.ratios, "the floor", o.calls) + "; logger " +
                    bench::Fixed(Median(r.medians[kLogger]), 0) + " µs",
                "floor (bench/floor.c) " + bench::Fixed(Median(r.medians[kFloor]), 0) + " µs; " + load +
                    "; goal ≤ " + bench::Fixed(goal, 2) + "×",
                bench::Verdict(ratio <= goal));
      if (!r.other_ratios.empty()) {
        std::cout << entries << " entries: the other build " << bench::Fixed(Median(r.other_ratios), 3)
                  << " against the floor, " << bench::Fixed(Median(r.other_to_logger), 3) << " against the logger\n";
        table.Row("6", "the same for the other build (" + o.other + "), " + std::to_string(entries) + " entries",
                  RatioText(r.other_ratios, "the floor", o.calls) + "; " +
                      RatioText(r.other_to_logger, "the logger", o.calls),
                  "other build " + bench::Fixed(Median(r.medians[kOther]), 0) + " µs", "info");
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "ringdex_call_latency: " << e.what() << '\n';
    return 1;
  }
}
