#pragma once

// What the logger shows of its own state: the problems that last while they
// are (the UDP port not open, datagrams dropped, the history not saved, the
// journal not saved) and
// the last call's notice line. It answers what the tray tip and the window
// title show; the form only sets them.

#include <cstdint>
#include <optional>
#include <string>

namespace calllog {

class LoggerStatus {
 public:
  LoggerStatus();

  // Why the UDP port is not open (CP932); empty once it is.
  void SetPortProblem(std::string problem);
  const std::string& PortProblem() const { return port_problem_; }
  // Datagrams dropped since the start, because they came faster than the
  // handler took them.
  void SetDroppedDatagrams(std::uint64_t dropped);
  // How the last history write after a call went. True when that changes
  // what is shown (a failure after a success, or the other way round).
  bool SetHistorySaved(bool saved);
  bool HistorySaved() const { return !history_not_saved_; }
  // Why the journal's last write failed, as the status shows it (CP932);
  // empty once one succeeds. True when that changes what is shown.
  bool SetJournalProblem(std::string problem);
  bool JournalSaved() const { return journal_problem_.empty(); }
  // A call came: its notice line becomes the tip while nothing is wrong.
  void SetCallNotice(std::string notice_line);

  // The tray tip after a change of the status: the product title (or the
  // last call's notice line) while nothing is wrong, else the title and
  // each problem.
  std::string Tip() const;
  // The tip that goes with a call's balloon: the call's notice line, unless
  // the port is not open or the history or the journal not saved, which a
  // call's tip must not hide. Dropped datagrams keep their place in the window title.
  std::string CallTip() const;
  // The window title: the status without a notification area, and once
  // datagrams were dropped also with one (a call changes the tray tip, never
  // the title); otherwise the product title alone, also where the title
  // showed a problem before a notification area came.
  std::string Caption(bool tray_available) const;
  // Whether anything is wrong (the tip and the title show a problem).
  bool HasProblems() const { return !Problems().empty(); }

 private:
  // Each problem as " - " and its text; empty while nothing is wrong.
  std::string Problems() const;

  std::string notice_;
  std::string port_problem_;
  std::uint64_t dropped_datagrams_ = 0;
  bool history_not_saved_ = false;
  std::string journal_problem_;
};

}  // namespace calllog
