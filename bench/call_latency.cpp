// Figure 6: what a call costs, measured from outside, against the floor in
// the same run. For the built logger and for bench/floor.c (the least work
// any implementation must do), each started in a folder with the same
// teldic.txt, shigai.txt and history.txt: one call datagram sent over
// 127.0.0.1, and the time until history.txt has been replaced (inotify) by a
// file whose first line is that call. The number is held by no entry and
// begun by no area prefix, so both files are read to their end every time.
// Phone books of 1,000 / 10,000 / 100,000 entries; goal: the logger at most
// 1.3 times the floor at every size (medians).
//
// Flags: --calls=40 --binary=PATH --floor=PATH --table=PATH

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
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

struct Options {
  std::string binary = RINGDEX_BINARY;
  std::string floor = FLOOR_BINARY;
  int calls = 40;
};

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

// Sends `calls` calls one at a time; the time of each from the send until
// history.txt was replaced by a file that begins with it. Empty on a timeout.
std::vector<double> TimeCalls(const fs::path& run, int port, int calls, int first_number) {
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ::inotify_add_watch(watch, run.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  bench::LoopbackSender sender(port);
  std::vector<double> times;
  for (int i = 0; i < calls; ++i) {
    const std::string number = "079" + std::to_string(10000000 + first_number + i);
    const std::string datagram = "<190>rtx1000: [ISDN] Detect call at bri1 from " + number + "/5 to 0312345678/1";
    alignas(inotify_event) char events[4096];
    while (::read(watch, events, sizeof events) > 0) {
    }
    const auto sent = Clock::now();
    sender.Send(datagram);
    bool seen = false;
    while (!seen && Clock::now() - sent < 10s) {
      pollfd pfd{watch, POLLIN, 0};
      if (::poll(&pfd, 1, 100) <= 0) continue;
      const ssize_t n = ::read(watch, events, sizeof events);
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0 && std::strcmp(event->name, "history.txt") == 0 &&
            FirstLine(run / "history.txt").ends_with(number)) {
          seen = true;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (!seen) break;
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
    // Both programs at rest again (the floor's folder flush after its rename,
    // the logger's writer thread), so that no call pays for the one before.
    std::this_thread::sleep_for(100ms);
  }
  ::close(watch);
  if (static_cast<int>(times.size()) < calls) times.clear();
  return times;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One folder for one program: bin/ (the logger and its ringdex.ini), run/,
// xdg/ (its own runtime folder).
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

std::vector<double> RunFloor(const Options& o, std::size_t entries, int first_number) {
  Folder folder("floor", entries);
  Served served({o.floor, std::to_string(folder.port)}, folder.run, folder.xdg, folder.port);
  if (!served.WaitUntilBound()) return {};
  TimeCalls(folder.run, folder.port, 3, first_number + 900);  // warm-up: page cache, first faults
  return TimeCalls(folder.run, folder.port, o.calls, first_number);
}

std::vector<double> RunLogger(const Options& o, std::size_t entries, int first_number) {
  Folder folder("ringdex", entries);
  fs::copy_file(o.binary, folder.bin / "ringdex");
  bench::WriteWhole(folder.bin / "ringdex.ini",
                    "[SYSTEM]\r\nSERVERPORT=" + std::to_string(folder.port) + "\r\nALLOWFROM=\r\n");
  Served served({(folder.bin / "ringdex").string()}, folder.run, folder.xdg, folder.port);
  if (!served.WaitUntilBound()) return {};
  std::this_thread::sleep_for(300ms);  // window shown, loop serving
  TimeCalls(folder.run, folder.port, 3, first_number + 900);
  return TimeCalls(folder.run, folder.port, o.calls, first_number);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    bench::ReportTable table(argc, argv);
    Options o;
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      if (arg.starts_with("--calls=")) o.calls = std::clamp(std::stoi(std::string(arg.substr(8))), 5, 500);
      else if (arg.starts_with("--binary=")) o.binary = arg.substr(9);
      else if (arg.starts_with("--floor=")) o.floor = arg.substr(8);
      else throw std::invalid_argument("unknown flag " + std::string(arg));
    }
    for (const std::size_t entries : {std::size_t{1000}, std::size_t{10000}, std::size_t{100000}}) {
      // Two rounds each, alternating, so that a change of the machine's load
      // falls on both alike.
      std::vector<double> floor, logger;
      for (int round = 0; round < 2; ++round) {
        const int first = round * 1000;
        for (double t : RunFloor(o, entries, first)) floor.push_back(t);
        for (double t : RunLogger(o, entries, first)) logger.push_back(t);
      }
      if (floor.empty() || logger.empty()) {
        table.Row("6", "call datagram → its line in history.txt, " + std::to_string(entries) + " entries",
                  "a program did not answer", "", "MISSED");
        continue;
      }
      const double f = Median(floor), l = Median(logger);
      std::cout << entries << " entries: floor median " << f << " µs, logger median " << l << " µs ("
                << logger.size() << " calls each)\n";
      table.Row("6",
                "call datagram → its line in an fsynced history.txt, from outside, " + std::to_string(entries) +
                    " entries",
                bench::Fixed(l, 0) + " µs = " + bench::Fixed(l / f, 2) + "× the floor",
                "floor (bench/floor.c) " + bench::Fixed(f, 0) + " µs; goal ≤ 1.30×", bench::Verdict(l <= 1.3 * f));
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "ringdex_call_latency: " << e.what() << '\n';
    return 1;
  }
}
