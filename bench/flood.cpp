// The built logger, started for real (offscreen) from a copy of its binary in
// a scratch folder, with its own settings (a free high port, ALLOWFROM empty
// so loopback is accepted) and its own runtime folder (so its single-instance
// guard meets no other logger on this machine).
//
// Figure 4: start and end with a long history. Start: from the exec to the
//   message loop reading its socket: once the port shows in /proc/net/udp,
//   one datagram that is not a call is sent, and the start counts as done
//   when the socket's receive queue is empty again, which only the running
//   message loop does, after FormCreate has loaded the whole list and the
//   window was shown. The time until the process stops using the processor
//   (first paint done) is given too. End: SIGTERM, which the logger turns
//   into its orderly end (stop marker, history and settings written), until
//   the process has exited. Peak memory (VmHWM) against a run with no history.
// Figure 3: a flood of datagrams over 127.0.0.1 only, bounded in count and
//   time, one in N a call with a number of its own; then SIGTERM.
//
// Flags: --binary=PATH --rate=20000 --seconds=10 --call_every=1000
//        --history_lines=100000 --figures=34 --flood_history_lines=0 --table=PATH

#include "data_gen.h"
#include "loopback.h"
#include "report_table.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Options {
  std::string binary = RINGDEX_BINARY;
  long rate = 20000;
  long seconds = 10;
  long call_every = 1000;
  std::size_t history_lines = 100000;
  std::string figures = "34";  // which of figures 3 and 4 to run
  std::size_t flood_history_lines = 0;  // the list the flood starts with
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&](std::string_view flag) -> std::optional<std::string> {
      if (!arg.starts_with(flag)) return std::nullopt;
      return std::string(arg.substr(flag.size()));
    };
    if (auto v = value("--binary=")) o.binary = *v;
    else if (auto v = value("--rate=")) o.rate = std::stol(*v);
    else if (auto v = value("--seconds=")) o.seconds = std::stol(*v);
    else if (auto v = value("--call_every=")) o.call_every = std::stol(*v);
    else if (auto v = value("--history_lines=")) o.history_lines = std::stoul(*v);
    else if (auto v = value("--figures=")) o.figures = *v;
    else if (auto v = value("--flood_history_lines=")) o.flood_history_lines = std::stoul(*v);
    else throw std::invalid_argument("unknown flag " + std::string(arg));
  }
  // Bounded whatever is asked: at most 20 s and 50,000 datagrams a second.
  o.seconds = std::clamp(o.seconds, 1L, 20L);
  o.rate = std::clamp(o.rate, 1L, 50000L);
  o.call_every = std::max(o.call_every, 1L);
  return o;
}

// VmRSS and VmHWM of a live process, in KiB; nullopt once it has gone.
struct Memory {
  long rss_kib = 0;
  long hwm_kib = 0;
};

std::optional<Memory> ReadMemory(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  Memory m;
  bool seen = false;
  while (status >> key) {
    if (key == "VmRSS:") status >> m.rss_kib, seen = true;
    else if (key == "VmHWM:") status >> m.hwm_kib;
    status.ignore(1 << 20, '\n');
  }
  if (!seen) return std::nullopt;
  return m;
}

// User plus system processor time, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

// Counts the writes of history.txt: the logger replaces the file by renaming
// a finished temporary file over it, one rename for each write.
class HistoryWrites {
 public:
  explicit HistoryWrites(const fs::path& folder) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~HistoryWrites() {
    if (fd_ >= 0) ::close(fd_);
  }
  HistoryWrites(const HistoryWrites&) = delete;
  HistoryWrites& operator=(const HistoryWrites&) = delete;

  bool Works() const { return fd_ >= 0; }

  long Count() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && std::strcmp(event->name, "history.txt") == 0) {
          // A rename over the file, or (should it be written in place) a close after writing.
          if (event->mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) ++count_;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count_;
  }

 private:
  int fd_ = -1;
  long count_ = 0;
};

// One logger process in a scratch folder of its own:
//   bin/ringdex + bin/ringdex.ini, run/ (its current folder), xdg/ (runtime folder).
class Logger {
 public:
  // `with_master`: a 1 MiB master phone book in master/, the per-call refresh
  // on, and the program folder as the current folder, so that the lookups
  // read the copy that each refresh may make.
  Logger(const Options& options, std::size_t history_lines, const std::string& label,
         bool with_master = false)
      : root_("ringdex-bench-" + label), port_(bench::FreeUdpPort()) {
    bin_ = root_ / "bin";
    run_ = with_master ? bin_ : root_ / "run";
    xdg_ = root_ / "xdg";
    for (const fs::path& dir : {bin_, run_, xdg_}) fs::create_directories(dir);
    fs::permissions(xdg_, fs::perms::owner_all);
    fs::copy_file(options.binary, bin_ / "ringdex");
    std::string ini = bench::CrLfLines({"[SYSTEM]", "SERVERPORT=" + std::to_string(port_), "ALLOWFROM="});
    if (with_master) {
      const fs::path master = root_ / "master";
      fs::create_directory(master);
      master_ = bench::WriteMasterPhoneBook(master / "teldic.txt");
      ini += bench::CrLfLines({"[DIC]", "DIR=" + master.string(), "AUTOCPY=1"});
    }
    bench::WriteWhole(bin_ / "ringdex.ini", ini);
    phone_book_ = bench::WritePhoneBook(run_ / "teldic.txt", 10000);
    bench::WriteAreaCodes(run_ / "shigai.txt", 2000);
    if (history_lines > 0) history_bytes_ = bench::WriteHistory(run_ / "history.txt", history_lines);
    history_lines_ = history_lines;
  }

  ~Logger() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  void Start() {
    const std::string log = (root_ / "ringdex.log").string();
    const std::string program = (bin_ / "ringdex").string();
    const std::string run = run_.string();
    const std::string xdg = "XDG_RUNTIME_DIR=" + xdg_.string();
    started_ = Clock::now();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
      }
      if (::chdir(run.c_str()) != 0) ::_exit(126);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::putenv(const_cast<char*>(xdg.c_str()));
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  // Time from the exec until the message loop read a datagram sent once
  // the port was bound. nullopt if that did not happen within `limit`.
  std::optional<double> WaitUntilServing(Clock::duration limit) {
    const auto deadline = started_ + limit;
    while (!bench::ReadUdpSocketState(port_)) {
      if (Clock::now() > deadline || HasExited()) return std::nullopt;
      std::this_thread::sleep_for(1ms);
    }
    bench::LoopbackSender probe(port_);
    probe.Send("<190>rtx1000: probe");
    for (;;) {
      const auto state = bench::ReadUdpSocketState(port_);
      if (state && state->rx_queue_bytes == 0) return Seconds(Clock::now() - started_);
      if (Clock::now() > deadline || HasExited()) return std::nullopt;
      std::this_thread::sleep_for(1ms);
    }
  }

  // Waits until the process has used no processor time for `quiet`; gives the
  // time from the exec to the last tick of work it saw.
  double WaitUntilIdle(Clock::duration quiet, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    long ticks = CpuTicks(pid_);
    auto last_change = Clock::now();
    while (Clock::now() - last_change < quiet && Clock::now() < deadline) {
      std::this_thread::sleep_for(2ms);
      const long now = CpuTicks(pid_);
      if (now != ticks) {
        ticks = now;
        last_change = Clock::now();
      }
    }
    return Seconds(last_change - started_);
  }

  struct End {
    double seconds = 0;
    bool exited = false;
    int exit_code = -1;
    long hwm_kib = 0;  // the last peak seen before the process went
  };

  End Terminate(Clock::duration limit) {
    End end;
    if (auto m = ReadMemory(pid_)) end.hwm_kib = m->hwm_kib;
    const auto sent = Clock::now();
    ::kill(pid_, SIGTERM);
    const auto deadline = sent + limit;
    int status = 0;
    for (;;) {
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) break;
      if (auto m = ReadMemory(pid_)) end.hwm_kib = std::max(end.hwm_kib, m->hwm_kib);
      if (Clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        end.seconds = Seconds(Clock::now() - sent);
        return end;
      }
      std::this_thread::sleep_for(500us);
    }
    exited_ = true;
    end.seconds = Seconds(Clock::now() - sent);
    end.exited = WIFEXITED(status);
    end.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return end;
  }

  // Datagrams the logger dropped from its own queue (full while the handler
  // fell behind), as it reports them on standard error: the last count reported.
  long QueueDrops() const {
    const std::string log = bench::ReadWhole(root_.path() / "ringdex.log");
    constexpr std::string_view kReported = "Datagrams dropped: ";
    const std::size_t at = log.rfind(kReported);
    if (at == std::string::npos) return 0;
    return std::stol(log.substr(at + kReported.size(), 20));
  }

  bool HasExited() {
    if (exited_) return true;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_;
  }
  // Once HasExited: the exit code, or minus the signal that ended it.
  int ExitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -WTERMSIG(status_); }

  pid_t Pid() const { return pid_; }
  int Port() const { return port_; }
  const fs::path& RunFolder() const { return run_; }
  const fs::path& Root() const { return root_.path(); }
  std::size_t HistoryBytes() const { return history_bytes_; }
  std::size_t HistoryLines() const { return history_lines_; }
  const bench::PhoneBookFacts& PhoneBook() const { return phone_book_; }
  const bench::PhoneBookFacts& Master() const { return master_; }

 private:
  bench::ScratchFolder root_;
  fs::path bin_, run_, xdg_;
  int port_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  Clock::time_point started_;
  bench::PhoneBookFacts phone_book_;
  bench::PhoneBookFacts master_;
  std::size_t history_bytes_ = 0;
  std::size_t history_lines_ = 0;
};

std::string Mib(double kib) { return bench::Fixed(kib / 1024, 1) + " MiB"; }

// ---- Figure 4 ----

struct StartEnd {
  double serving = 0;  // exec → message loop reading the socket
  double idle = 0;     // exec → no more processor time used
  long start_rss_kib = 0;
  long start_hwm_kib = 0;
  Logger::End end;
  std::size_t lines_after = 0;
  bool ok = false;
};

StartEnd RunStartEnd(const Options& options, std::size_t history_lines, const std::string& label) {
  Logger logger(options, history_lines, label);
  StartEnd r;
  logger.Start();
  const auto serving = logger.WaitUntilServing(30s);
  if (!serving) {
    std::cerr << "the logger did not start serving; its output is in " << logger.Root() << '\n';
    return r;
  }
  r.serving = *serving;
  r.idle = logger.WaitUntilIdle(300ms, 30s);
  if (auto m = ReadMemory(logger.Pid())) {
    r.start_rss_kib = m->rss_kib;
    r.start_hwm_kib = m->hwm_kib;
  }
  r.end = logger.Terminate(30s);
  r.lines_after = bench::CountLines(logger.RunFolder() / "history.txt");
  r.ok = true;
  return r;
}

void FigureFour(const Options& options, bench::ReportTable& table) {
  std::cout << "Figure 4: start and end with a history of " << options.history_lines << " lines\n";
  // Twice each, the first warming the page cache for the binary and libraries;
  // the second is reported.
  StartEnd empty, full;
  for (int round = 0; round < 2; ++round) empty = RunStartEnd(options, 0, "start-empty");
  for (int round = 0; round < 2; ++round) full = RunStartEnd(options, options.history_lines, "start-full");
  if (!empty.ok || !full.ok) {
    table.Row("4", "start and end", "the logger did not start", "", "MISSED");
    return;
  }
  bench::ScratchFolder sizing("ringdex-bench-size");
  const double file_kib =
      static_cast<double>(bench::WriteHistory(sizing / "history.txt", options.history_lines)) / 1024;

  const std::string lines = std::to_string(options.history_lines) + "-line history (" +
                            Mib(file_kib) + ")";
  std::cout << "  no history: serving after " << empty.serving << " s, idle after " << empty.idle
            << " s, end " << empty.end.seconds << " s, VmHWM " << empty.end.hwm_kib << " KiB\n"
            << "  " << lines << ": serving after " << full.serving << " s, idle after " << full.idle
            << " s, end " << full.end.seconds << " s, VmRSS at start " << full.start_rss_kib
            << " KiB, VmHWM at start " << full.start_hwm_kib
            << " KiB, over the run " << full.end.hwm_kib << " KiB, history lines after "
            << full.lines_after << "\n";

  table.Row("4", "start, " + lines + ": exec → list loaded, window shown, loop serving",
            bench::Fixed(full.serving * 1000, 0) + " ms (idle after " +
                bench::Fixed(full.idle * 1000, 0) + " ms)",
            "no history: " + bench::Fixed(empty.serving * 1000, 0) + " ms; goal < 500 ms",
            bench::Verdict(full.serving < 0.5));
  table.Row("4", "orderly end after SIGTERM, " + lines,
            bench::Fixed(full.end.seconds * 1000, 0) + " ms, exit code " +
                std::to_string(full.end.exit_code),
            "no history: " + bench::Fixed(empty.end.seconds * 1000, 0) + " ms; history written",
            // the probe trimmed one line; start and stop markers added two
            full.end.exited && full.lines_after == options.history_lines + 1 ? "info" : "CHECK");
  // Running: what stays resident once started. Peak: the most it ever held,
  // the orderly end included (it writes the list in 64 KiB pieces).
  const double running_kib = static_cast<double>(full.start_rss_kib - empty.start_rss_kib);
  table.Row("4", "resident memory once started (VmRSS), " + lines,
            Mib(static_cast<double>(full.start_rss_kib)) + " = toolkit's own " +
                Mib(static_cast<double>(empty.start_rss_kib)) + " + " + Mib(running_kib) + " (" +
                bench::Fixed(running_kib / file_kib, 2) + "× the file)",
            "goal: < 3× file size + toolkit's own", bench::Verdict(running_kib < 3 * file_kib));
  const double peak_kib = static_cast<double>(full.end.hwm_kib - empty.end.hwm_kib);
  table.Row("4", "peak resident memory over the run, end included (VmHWM), " + lines,
            Mib(static_cast<double>(full.end.hwm_kib)) + " = toolkit's own " +
                Mib(static_cast<double>(empty.end.hwm_kib)) + " + " + Mib(peak_kib) + " (" +
                bench::Fixed(peak_kib / file_kib, 2) + "× the file)",
            "goal: < 3× file size + toolkit's own", bench::Verdict(peak_kib < 3 * file_kib));
}

// ---- Figure 3 ----

std::string CallNumber(long call) { return "06" + std::to_string(10000000 + call); }

// Syslog lines of the sort a router sends all day, none of them a call.
std::string OtherDatagram(long i) {
  static const char* const kinds[] = {
      "<190>rtx1000: [INSPECT] PP[01][out][101] TCP 192.168.0.",
      "<190>rtx1000: PP[01] Rejected at IN(1012) filter: UDP 203.0.113.",
      "<189>rtx1000: [DHCPD] LAN1(ETHER) Allocates 192.168.0.",
      "<190>rtx1000: IP Tunnel[1] Up; ISDN keepalive from 198.51.100.",
  };
  return std::string(kinds[i % 4]) + std::to_string(i % 250 + 1) + " seq " + std::to_string(i);
}

void FigureThree(const Options& options, bench::ReportTable& table) {
  const long total = options.rate * options.seconds;
  std::cout << "Figure 3: " << total << " datagrams at " << options.rate << "/s, one in "
            << options.call_every << " a call\n";
  Logger logger(options, options.flood_history_lines, "flood");
  HistoryWrites writes(logger.RunFolder());
  logger.Start();
  if (!logger.WaitUntilServing(30s)) {
    table.Row("3", "flood", "the logger did not start", "", "MISSED");
    return;
  }
  logger.WaitUntilIdle(200ms, 10s);
  const long writes_before = writes.Count();
  const auto before = bench::ReadUdpSocketState(logger.Port());
  const long rss_start = ReadMemory(logger.Pid()).value_or(Memory{}).rss_kib;

  bench::LoopbackSender sender(logger.Port());
  std::vector<std::string> calls;
  long sent = 0, refused = 0;
  std::vector<long> rss_by_second;
  const auto start = Clock::now();
  const auto stop_at = start + std::chrono::seconds(options.seconds);
  auto next_sample = start + 1s;
  // Paced in steps of a millisecond: each step catches up with rate × elapsed.
  while (sent < total) {
    const auto now = Clock::now();
    if (now >= stop_at + 1s) break;  // a slow sender stops too, bounded in time
    const long due = std::min(total, static_cast<long>(Seconds(now - start) * options.rate) + 1);
    for (; sent < due; ++sent) {
      std::string datagram;
      if (sent % options.call_every == options.call_every - 1) {
        calls.push_back(CallNumber(static_cast<long>(calls.size())));
        datagram = "<190>rtx1000: [ISDN] Detect call at bri1 from " + calls.back() + "/5 to 0312345678/1";
      } else {
        datagram = OtherDatagram(sent);
      }
      if (!sender.Send(datagram)) ++refused;
    }
    if (now >= next_sample) {
      rss_by_second.push_back(ReadMemory(logger.Pid()).value_or(Memory{}).rss_kib);
      next_sample += 1s;
    }
    std::this_thread::sleep_until(now + 1ms);
  }
  const double send_seconds = Seconds(Clock::now() - start);

  // Drained: nothing left in the socket and the process at rest, so its own
  // queue of read datagrams has been handled too.
  const auto drain_start = Clock::now();
  for (;;) {
    const auto state = bench::ReadUdpSocketState(logger.Port());
    if ((state && state->rx_queue_bytes == 0) || Clock::now() - drain_start > 60s) break;
    std::this_thread::sleep_for(1ms);
  }
  logger.WaitUntilIdle(300ms, 60s);
  const double drain_seconds = Seconds(Clock::now() - drain_start);
  const auto after = bench::ReadUdpSocketState(logger.Port());
  const Memory memory = ReadMemory(logger.Pid()).value_or(Memory{});
  const long call_writes = writes.Count() - writes_before;

  const Logger::End end = logger.Terminate(30s);
  const std::string history = bench::ReadWhole(logger.RunFolder() / "history.txt");

  const long drops = (after && before) ? static_cast<long>(after->drops - before->drops) : -1;
  const long queue_drops = logger.QueueDrops();
  const long left = after ? static_cast<long>(after->rx_queue_bytes) : -1;
  const long handled = sent - refused - std::max(drops, 0L) - queue_drops;
  // The list keeps the newest 100 lines whatever comes: every datagram trims
  // the line at index 100. So the file can hold only the newest calls; which
  // ones it must hold follows from the order of the datagrams.
  std::vector<std::string> expected;
  {
    std::vector<std::string> list{"start"};  // the start marker, above the loaded lines
    list.resize(1 + options.flood_history_lines, "old");
    if (list.size() > 100) list.erase(list.begin() + 100);  // the probe's trim
    std::size_t call = 0;
    for (long i = 0; i < sent; ++i) {
      if (list.size() > 100) list.erase(list.begin() + 100);
      if (i % options.call_every == options.call_every - 1) list.insert(list.begin(), calls[call++]);
    }
    for (const std::string& line : list) {
      if (line != "start" && line != "old") expected.push_back(line);
    }
  }
  long present = 0;
  std::size_t at = 0;
  bool in_order = true;
  for (const std::string& number : expected) {
    const std::size_t found = history.find(" " + number, 0);
    if (found == std::string::npos) continue;
    ++present;
    if (found < at) in_order = false;
    at = found;
  }
  long calls_in_file = 0;
  for (const std::string& number : calls) calls_in_file += history.find(" " + number) != std::string::npos;

  std::cout << "  sent " << sent << " in " << send_seconds << " s (" << refused
            << " refused by the sender's system), socket drops " << drops << ", dropped by the logger's full queue "
            << queue_drops << ", left in queue "
            << left << " bytes, drained in " << drain_seconds << " s\n"
            << "  calls sent " << calls.size() << ", history writes during the flood " << call_writes
            << ", calls in history.txt " << calls_in_file << " (expected the newest "
            << expected.size() << ", present " << present << (in_order ? ", in order" : ", OUT OF ORDER")
            << ")\n  RSS at start " << rss_start << " KiB, by second:";
  for (long kib : rss_by_second) std::cout << ' ' << kib;
  std::cout << " KiB; VmHWM " << memory.hwm_kib << " KiB; end " << end.seconds << " s, exit code "
            << end.exit_code << '\n';

  const double rate = static_cast<double>(sent) / send_seconds;
  const std::string from = options.flood_history_lines == 0
                               ? "flood from an empty list"
                               : "flood from a " + std::to_string(options.flood_history_lines) + "-line history";
  table.Row("3", from + ": datagrams handled (sent − socket and queue drops, queue drained)",
            std::to_string(handled) + " of " + std::to_string(sent) + " (" + bench::Fixed(rate, 0) +
                "/s sent; " + std::to_string(drops) + " dropped by the socket, " + std::to_string(queue_drops) +
                " by the queue)",
            "goal: none left unhandled",
            bench::Verdict(drops == 0 && queue_drops == 0 && left == 0 && refused == 0));
  table.Row("3", from + ": calls recorded",
            std::to_string(call_writes) + " of " + std::to_string(calls.size()) +
                " written to history.txt as they came; file holds " + std::to_string(present) +
                " of the newest " + std::to_string(expected.size()) + " kept by the trim",
            "goal: every call recorded",
            bench::Verdict(call_writes >= static_cast<long>(calls.size()) &&
                           present == static_cast<long>(expected.size()) && in_order));
  const long rss_early = rss_by_second.size() > 1 ? rss_by_second[1] : rss_start;
  const long rss_late = rss_by_second.empty() ? memory.rss_kib : rss_by_second.back();
  table.Row("3", from + ": resident memory",
            "RSS " + Mib(static_cast<double>(rss_start)) + " before, " +
                Mib(static_cast<double>(rss_early)) + " at 2 s, " +
                Mib(static_cast<double>(rss_late)) + " at the end; VmHWM " +
                Mib(static_cast<double>(memory.hwm_kib)),
            "goal: not growing with non-call datagrams (≤ 1 MiB from 2 s to the end)",
            bench::Verdict(rss_late - rss_early <= 1024));
  table.Row("3", from + ": orderly end after SIGTERM",
            bench::Fixed(end.seconds * 1000, 0) + " ms, exit code " + std::to_string(end.exit_code),
            "", end.exited && end.exit_code == 0 ? "info" : "CHECK");
}

// ---- Figure 7 ----

// A router that logs its packet filter, with the per-call refresh on and a
// 1 MiB master: 1,000 datagrams a second for 20 s, one in 100 a call. Each
// call's time from its send until history.txt holds it (inotify on the
// replace, then a look at the file); at the end SIGTERM while the flood goes
// on, and the time until the process has exited.
void FigureSeven(const Options& options, bench::ReportTable& table) {
  constexpr long kRate = 1000, kSeconds = 20, kCallEvery = 100;
  std::cout << "Figure 7: " << kRate * kSeconds << " datagrams at " << kRate
            << "/s with the per-call refresh and a 1 MiB master, one in " << kCallEvery << " a call\n";
  Logger logger(options, 0, "refresh-flood", true);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ::inotify_add_watch(watch, logger.RunFolder().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  logger.Start();
  if (!logger.WaitUntilServing(30s)) {
    table.Row("7", "flood with the per-call refresh", "the logger did not start", "", "MISSED");
    return;
  }
  logger.WaitUntilIdle(200ms, 10s);
  const auto before = bench::ReadUdpSocketState(logger.Port());

  struct Call {
    std::string number;
    Clock::time_point sent;
    std::optional<double> ms;  // until history.txt held it
  };
  std::vector<Call> calls;
  std::size_t first_open = 0;  // calls before it are all seen
  const auto look_at_history = [&] {
    alignas(inotify_event) char buffer[16384];
    bool replaced = false;
    while (::read(watch, buffer, sizeof buffer) > 0) replaced = true;
    if (!replaced) return;
    const auto now = Clock::now();
    const std::string history = bench::ReadWhole(logger.RunFolder() / "history.txt");
    for (std::size_t i = first_open; i < calls.size(); ++i) {
      if (!calls[i].ms && history.find(" " + calls[i].number) != std::string::npos) {
        calls[i].ms = std::chrono::duration<double, std::milli>(now - calls[i].sent).count();
      }
    }
    while (first_open < calls.size() && calls[first_open].ms) ++first_open;
  };

  bench::LoopbackSender sender(logger.Port());
  long sent = 0, refused = 0;
  const auto start = Clock::now();
  const auto send_due = [&](long limit) {
    const long due = std::min(limit, static_cast<long>(Seconds(Clock::now() - start) * kRate) + 1);
    for (; sent < due; ++sent) {
      std::string datagram;
      if (sent % kCallEvery == kCallEvery - 1) {
        calls.push_back({CallNumber(static_cast<long>(calls.size())), Clock::now(), std::nullopt});
        datagram = "<190>rtx1000: [ISDN] Detect call at bri1 from " + calls.back().number + "/5 to 0312345678/1";
      } else {
        datagram = OtherDatagram(sent);
      }
      if (!sender.Send(datagram)) ++refused;
    }
  };
  const long total = kRate * kSeconds;
  while (sent < total && Clock::now() < start + std::chrono::seconds(kSeconds + 1)) {
    send_due(total);
    look_at_history();
    std::this_thread::sleep_for(1ms);
  }
  const std::size_t calls_before_end = calls.size();
  // Room for the last call to be written, the flood going on meanwhile.
  const auto settle = Clock::now() + 200ms;
  while (Clock::now() < settle) {
    send_due(total + kRate);
    look_at_history();
    std::this_thread::sleep_for(1ms);
  }
  const auto after = bench::ReadUdpSocketState(logger.Port());

  // SIGTERM in the middle of the flood, which goes on until the end (the
  // sends refused once the socket is gone do not count).
  const long refused_before_end = refused;
  ::kill(logger.Pid(), SIGTERM);
  const auto signalled = Clock::now();
  while (!logger.HasExited() && Clock::now() - signalled < 10s) {
    send_due(total + 20 * kRate);
    std::this_thread::sleep_for(1ms);
  }
  const double end_seconds = Seconds(Clock::now() - signalled);
  const bool exited = logger.HasExited();
  if (!exited) logger.Terminate(5s);
  ::close(watch);

  const long drops = (after && before) ? static_cast<long>(after->drops - before->drops) : -1;
  const long queue_drops = logger.QueueDrops();
  std::size_t in_time = 0, seen = 0;
  double worst = 0;
  for (std::size_t i = 0; i < calls_before_end; ++i) {
    if (!calls[i].ms) continue;
    ++seen;
    worst = std::max(worst, *calls[i].ms);
    if (*calls[i].ms <= 100) ++in_time;
  }
  std::cout << "  sent " << sent << " (" << refused_before_end
            << " refused by the sender's system before the end), socket drops "
            << drops << ", by the logger's full queue " << queue_drops << "; calls " << calls_before_end << ", seen in history.txt " << seen << ", within 100 ms "
            << in_time << ", slowest " << worst << " ms; end " << end_seconds << " s after SIGTERM, exit code "
            << (exited ? logger.ExitCode() : -999) << '\n';
  table.Row("7", "refresh on, 1 MiB master, 1,000 datagrams/s for 20 s: datagrams dropped by the socket and queue",
            std::to_string(drops) + " and " + std::to_string(queue_drops) + " of " + std::to_string(total),
            "goal: none", bench::Verdict(drops == 0 && queue_drops == 0 && refused_before_end == 0));
  table.Row("7", "refresh on, flood: each call in history.txt within 100 ms of its send",
            std::to_string(in_time) + " of " + std::to_string(calls_before_end) + " within 100 ms; slowest " +
                bench::Fixed(worst, 1) + " ms",
            "goal: all within 100 ms", bench::Verdict(in_time == calls_before_end));
  table.Row("7", "refresh on, flood going on: SIGTERM → process ended",
            bench::Fixed(end_seconds * 1000, 0) + " ms, exit code " +
                std::to_string(exited ? logger.ExitCode() : -999),
            "goal: within 1 s, in order (exit code 0)",
            bench::Verdict(exited && end_seconds <= 1.0 && logger.ExitCode() == 0));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    bench::ReportTable table(argc, argv);
    const Options options = ParseOptions(argc, argv);
    if (!fs::exists(options.binary)) {
      std::cerr << "no logger at " << options.binary << "; build the ringdex target first\n";
      return 1;
    }
    if (options.figures.find('4') != std::string::npos) FigureFour(options, table);
    if (options.figures.find('3') != std::string::npos) FigureThree(options, table);
    if (options.figures.find('7') != std::string::npos) FigureSeven(options, table);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "ringdex_flood: " << e.what() << '\n';
    return 1;
  }
}
