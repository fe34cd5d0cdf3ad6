#include "ringdex/Unit1.h"

#include "platform/atomic_file.h"
#include "common/settings.h"
#include "platform/cp932.h"
#include "platform/forms/application.h"
#include "platform/forms/clipboard.h"
#include "platform/forms/date_time_text.h"
#include "platform/forms/desktop_notifier.h"
#include "platform/forms/error_report.h"
#include "platform/forms/memo.h"
#include "platform/forms/menu.h"
#include "platform/forms/message_box.h"
#include "platform/forms/timer.h"
#include "platform/forms/tray_icon.h"
#include "platform/forms/udp_receiver.h"
#include "platform/local_time.h"
#include "platform/program_log.h"
#include "ringdex/Unit2.h"
#include "ringdex/call_record.h"
#include "ringdex/caller_id.h"
#include "ringdex/journal_form.h"
#include "ringdex/journal_report.h"
#include "ringdex/journal_row.h"
#include "ringdex/phone_book_registration.h"
#include "ringdex/phone_book_writer.h"
#include "ringdex/phone_search.h"
#include "ringdex/port_message.h"
#include "ringdex/reception_monitor_form.h"
#include "ringdex/search_panel.h"
#include "ringdex/texts.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The master file's last write time as the update line shows it: the
// class library's general date-time text in the user's settings.
std::string MasterFileDateText(const std::filesystem::path& master) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(master, error);
  if (error) throw std::runtime_error(std::string(texts::kDateConvertError));
  return GeneralDateTimeText(
      std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written)));
}

// Puts the application title back when a search message closes, whatever
// the message loop did to it meanwhile.
class TitleKeeper {
 public:
  TitleKeeper() : kept_(application::Title()) {}
  ~TitleKeeper() { application::SetTitle(kept_); }
  TitleKeeper(const TitleKeeper&) = delete;
  TitleKeeper& operator=(const TitleKeeper&) = delete;

 private:
  std::string kept_;
};

}  // namespace

TForm1::TForm1(std::filesystem::path settings_file, std::filesystem::path program_dir)
    : TForm(TBorderStyle::SizeableNoIcons),
      settings_file_(std::move(settings_file)),
      program_dir_(std::move(program_dir)) {
  BuildComponents();
  BuildMenus();
  error_report::Guard([this] { FormCreate(); });
}

TForm1::~TForm1() {
  application::SetSessionHooks({});
  // Before the record its rows are read from goes with the form's members.
  delete monitor_form_;
}

void TForm1::BuildComponents() {
  SetCaption(texts::kProductTitle);
  // Without a taskbar button: the program lives in the tray. Without a
  // notification area the taskbar button is the only way back to a
  // minimised window, so it stays.
  SetShowInTaskbar(!TTrayIcon::Available());
  OnShow = [this] { FormShow(); };
  OnActivate = [this] { FormActivate(); };
  OnClose = [this](TCloseAction& action) {
    FormClose();
    if (program_end_.Ended()) return;
    // The window manager's close button, Alt+F4 or another program's close
    // request: put the list away as "<一覧を非表示にする>" does. Only the
    // exit command, the end of the session and the end signals end the
    // program, and each of them saves first.
    action = TCloseAction::None;
    N15Click();
  };

  NMUDP1 = new TNMUDP(this);
  NMUDP1->OnDataReceived = [this](int number_bytes, const std::string& from_ip, int port) {
    NMUDP1DataReceived(number_bytes, from_ip, port);
  };
  NMUDP1->OnDatagramsDropped = [this](std::uint64_t dropped) { ShowDroppedDatagrams(dropped); };
  NMUDP1->OnDatagramDropped = [this](std::string_view bytes, const std::string& from_ip) {
    reception_.Record(calllog::Reception::kDropped, bytes, from_ip, local_time::Now());
  };

  Memo1 = new TMemo(this);
  Memo1->SetAlign(TAlign::Client);
  Memo1->SetReadOnly(true);
  Memo1->SetTabStop(false);
  Memo1->SetFont({std::string(texts::kFixedFontName), 12, true});
  Memo1->OnContextMenu = [this](std::optional<std::size_t> line, TPoint at) { Memo1ContextPopup(line, at); };

  // Over the call list at its fixed place.
  Panel1 = new TSearchPanel(this);
  Panel1->Button1->OnClick = [this] { Button1Click(); };
  Panel1->Button2->OnClick = [this] { Button2Click(); };

  TrayIcon1 = new TTrayIcon(
      this, MakeDesktopNotifier({.application_name = std::string(texts::kProductTitle),
                                 .desktop_entry = "ringdex",
                                 .sound_name = "phone-incoming-call"}));

  application::SetSessionHooks({
      .CommitData = [this](const std::function<bool()>& allows_interaction) {
        return CommitData(allows_interaction);
      },
      // The session ends the program (its quit request, or the loop ending
      // any other way): the orderly end, unless it has run already.
      .Quit = [this] { End(calllog::EndReason::kSessionQuit); },
  });

  // A notification area that comes after the start, or goes.
  TrayIcon1->OnAvailabilityChange = [this] { FollowTheTray(); };

  // A port that could not be opened is tried again now and then.
  port_retry_ = new TTimer(this);
  port_retry_->SetInterval(kPortRetryMs);
  port_retry_->OnTimer = [this] { RetryPort(); };
}

void TForm1::BuildMenus() {
  MainMenu1 = new TMainMenu(this);
  N8 = MainMenu1->Add(texts::kMenuHideList);
  N8->OnClick = [this] { N15Click(); };

  N1 = MainMenu1->Add(texts::kMenuPhoneBook);
  N2 = N1->Add(texts::kMenuUpdateNow);
  N2->OnClick = [this] { N2Click(); };
  N7 = N1->Add(texts::kMenuUpdateEachCall);
  N7->OnClick = [this] { N7Click(); };
  N3 = N1->AddSeparator();
  N4 = N1->Add(texts::kMenuSearch);
  N4->OnClick = [this] { N4Click(); };

  N10 = MainMenu1->Add(texts::kMenuInformation);
  N5 = N10->Add(texts::kMenuVersion);
  N5->OnClick = [this] { N10Click(); };
  MonitorItem = N10->Add(texts::kMenuReceptionMonitor);
  MonitorItem->OnClick = [this] { MonitorItemClick(); };

  JournalItem = MainMenu1->Add(texts::kMenuJournal);
  JournalItem->OnClick = [this] { JournalItemClick(); };

  PopupMenu1 = new TPopupMenu(this);
  N11 = PopupMenu1->Add(texts::kMenuShowList);
  N11->OnClick = [this] { N11Click(); };
  TrayMonitorItem = PopupMenu1->Add(texts::kMenuReceptionMonitor);
  TrayMonitorItem->OnClick = [this] { MonitorItemClick(); };
  JournalTrayItem = PopupMenu1->Add(texts::kMenuJournal);
  JournalTrayItem->OnClick = [this] { JournalItemClick(); };
  N12 = PopupMenu1->Items().AddSeparator();
  N13 = PopupMenu1->Add(texts::kMenuEndProgram);
  N13->OnClick = [this] { N6Click(); };
  TrayIcon1->SetMenu(PopupMenu1);

  PopupMenu2 = new TPopupMenu(this);
  N16 = PopupMenu2->Add(texts::kMenuAddToPhoneBook);
  N16->OnClick = [this] { N16Click(); };
  N17 = PopupMenu2->Add(texts::kMenuCopyNumber);
  N17->OnClick = [this] { N17Click(); };

  if (!TTrayIcon::Available()) PutTrayItemsOnTheMenuBar();
}

// Without a notification area there is no tray menu: its two items go on
// the menu bar too, so the list can still be shown and the program ended
// in order. They stand before the journal's item: where the bar is too
// narrow for all of them (the default width is), the toolkit moves the last
// items aside (Qt's "››") or onto a second line (Windows), and the end of
// the program must not be among them.
void TForm1::PutTrayItemsOnTheMenuBar() {
  if (bar_end_item_) return;
  const std::vector<TMenuItem*>& bar = MainMenu1->Items().Items();
  const auto journal = static_cast<std::size_t>(std::find(bar.begin(), bar.end(), JournalItem) - bar.begin());
  bar_show_item_ = MainMenu1->Items().Insert(journal, texts::kMenuShowList);
  bar_show_item_->OnClick = [this] { N11Click(); };
  bar_end_item_ = MainMenu1->Items().Insert(journal + 1, texts::kMenuEndProgram);
  bar_end_item_->OnClick = [this] { N6Click(); };
}

void TForm1::TakeTrayItemsOffTheMenuBar() {
  if (!bar_end_item_) return;
  MainMenu1->Items().Remove(bar_show_item_);
  MainMenu1->Items().Remove(bar_end_item_);
  bar_show_item_ = bar_end_item_ = nullptr;
}

void TForm1::FollowTheTray() {
  if (TTrayIcon::Available()) {
    MoveIntoTheTray();
  } else {
    KeepReachableWithoutTray();
  }
  // What is wrong moves between the tray tip and the window title.
  if (status_.HasProblems()) ShowStatus();
}

// A notification area came (a panel started after the logger): the window
// moves to it as at a start with one, without a taskbar button and without
// the tray menu's items on the menu bar. A list put away stays away, now in
// the tray.
void TForm1::MoveIntoTheTray() {
  const bool shown = Visible() && !IsMinimized();
  TakeTrayItemsOffTheMenuBar();
  SetShowInTaskbar(false);  // may hide the window
  if (shown) {
    Show();
  } else {
    Hide();
  }
}

// The notification area went away (the panel ended or crashed): the window
// takes a taskbar button and the tray menu's items, so that the program
// never stands with neither a window nor a tray icon to reach it by.
void TForm1::KeepReachableWithoutTray() {
  if (TTrayIcon::Available()) return;
  PutTrayItemsOnTheMenuBar();
  SetShowInTaskbar(true);  // may hide the window
  if (!Visible() || IsMinimized()) Minimize();
}

// ---- Start-up ----

void TForm1::FormCreate() {
  FVersion = texts::kVersion;
  TrayIcon1->Add(texts::kProductTitle);

  {
    const settings::IniFile file(settings_file_);
    const settings::LoggerSettings read = settings::ReadLoggerSettings(file);
    SetBounds(read.bounds.left, read.bounds.top, read.bounds.width, read.bounds.height);
    FMasterDir = read.master_dir;
    FAutoCopy = read.auto_copy;
    FDebugFlag = read.debug_flag;
    FServerPort = read.server_port;
    FDetectText = read.detect_text;
    if (const auto& b = read.monitor_bounds) monitor_bounds_ = TRect{b->left, b->top, b->width, b->height};
    intake_ = calllog::CallIntake({.detect_text = FDetectText,
                                   .master_dir = FMasterDir,
                                   .phone_book_copy = program_dir_ / calllog::kPhoneBookName,
                                   .allow_from = read.allow_from});
  }
  ShowUnreadableAllowFrom();

  OpenPort();

  if (FMasterDir.empty()) {
    FAutoCopy = 0;
    N1->SetEnabled(false);
  }
  // A copy killed before its rename left its temporary file beside the copy.
  atomic_file::RemoveLeftovers(program_dir_ / calllog::kPhoneBookName);

  calllog::LoadHistory(history_, Memo1->Lines(), FDebugFlag, local_time::Now());

  N7->SetChecked(FAutoCopy == 1);

  if (!status_.PortProblem().empty()) {
    // The start completes first (the list, the start marker, the end signals
    // and the session hooks, the loop); then the user is shown it, without
    // waiting for anyone. The status stays and the port is tried again until
    // it opens.
    ShowStatus();
    application::Post([this] { ReportPortNotOpen(); });
    port_retry_->SetEnabled(true);
  }
}

void TForm1::OpenPort() {
  try {
    NMUDP1->SetLocalPort(FServerPort);
    status_.SetPortProblem({});
  } catch (const TNMUDP::PortError& error) {
    status_.SetPortProblem(PortProblemMessage(error));
  } catch (const std::exception& error) {
    status_.SetPortProblem(error.what());
  }
  reception_.SetListening(FServerPort, status_.PortProblem());
}

void TForm1::RetryPort() {
  OpenPort();
  ShowStatus();
  if (status_.PortProblem().empty()) port_retry_->SetEnabled(false);
}

// The status decides what the tray tip and the window title show.
void TForm1::ShowStatus() {
  if (TTrayIcon::Available()) TrayIcon1->SetTip(status_.Tip());
  SetCaption(status_.Caption(TTrayIcon::Available()));
}

// A flood came faster than the handler: what the queue could not hold was
// dropped. Reported in the log and by the lasting status, never in a
// box, which a flood would stack up.
void TForm1::ShowDroppedDatagrams(std::uint64_t dropped) {
  status_.SetDroppedDatagrams(dropped);
  program_log::Warning("Datagrams dropped: " + std::to_string(dropped) +
                       " in all since the start; they came faster than they could be handled");
  ShowStatus();
}

void TForm1::ReportPortNotOpen() {
  if (status_.PortProblem().empty()) return;  // opened meanwhile
  const std::string text = status_.PortProblem() + ".";
  program_log::Warning(cp932::ToUtf8(text));
  // Where nobody can see a box, the log is the report.
  if (application::HasDisplay()) {
    message_box::ShowModeless(application::Title(), text, message_box::Icon::Error);
  }
}

void TForm1::FormShow() {
  // Showing without a taskbar button is the form's own (SetShowInTaskbar).
}

void TForm1::FormActivate() { Refresh(); }

void TForm1::FormClose() {}

// ---- The history's writes after calls ----

// The writer's thread reports each outcome; the form hears it on its own
// thread, unless it has gone meanwhile.
calllog::HistoryWriter::Outcome TForm1::HistoryWriteOutcome() {
  return [this, alive = std::weak_ptr<const bool>(alive_)](bool written) {
    application::Post([this, alive, written] {
      if (!alive.expired()) ShowHistoryWrite(written);
    });
  };
}

// A failed write is shown once in a balloon, and in the status until one
// succeeds: standard error alone is seen by nobody in a tray program.
void TForm1::ShowHistoryWrite(bool written) {
  if (!status_.SetHistorySaved(written)) return;  // as it was
  ShowStatus();
  if (!written) {
    TrayIcon1->Modify(TrayIcon1->Tip(), texts::kHistoryNotSavedBalloon, texts::kHistoryNotSavedStatus);
  }
}

// The journal's writes are shown as the history's are: once in a balloon
// when they begin to fail, and in the status with their reason until one
// succeeds again. The rows wait in memory meanwhile. While the history
// cannot be written either, its balloon has shown the problem already.
calllog::JournalWriter::Report TForm1::JournalWriteOutcome() {
  return [this, alive = std::weak_ptr<const bool>(alive_)](const calllog::JournalWriter::Outcome& outcome) {
    application::Post([this, alive, outcome] {
      if (!alive.expired()) ShowJournalWrite(outcome);
    });
  };
}

void TForm1::ShowJournalWrite(const calllog::JournalWriter::Outcome& outcome) {
  const bool began = status_.JournalSaved() && !outcome.written;
  const std::string problem = outcome.written ? std::string() : calllog::JournalNotSavedStatus(outcome);
  if (!status_.SetJournalProblem(problem)) return;  // as it was
  ShowStatus();
  if (began && status_.HistorySaved()) {
    TrayIcon1->Modify(TrayIcon1->Tip(), calllog::JournalNotSavedBalloon(outcome),
                      texts::kJournalNotSavedStatus);
  }
}

// ---- Calls ----

void TForm1::NMUDP1DataReceived(int NumberBytes, const std::string& FromIP, int /*Port*/) {
  // Read once: the text, and the first bytes the reception monitor keeps.
  char buffer[calllog::kDatagramBytes];
  const int read = NMUDP1->ReadBuffer(buffer, static_cast<int>(sizeof buffer));
  const std::string_view received(buffer, static_cast<std::size_t>(std::max(read, 0)));
  if (!intake_.Accepts(FromIP)) {
    reception_.Record(calllog::Reception::kRefused, received, FromIP, local_time::Now());
    ShowRefusedSender(FromIP, calllog::CallIntake::Text(buffer, read, NumberBytes));
    return;
  }
  LineList& lines = Memo1->Lines();
  // The list's control lays out the trim and the new line once, when the
  // handler is done.
  const LineListUpdate update(lines);

  if (calllog::CallIntake::Trim(lines)) Memo1->ScrollToTop();
  const std::string text = calllog::CallIntake::Text(buffer, read, NumberBytes);
  const std::tm now = local_time::Now();
  intake_.CopyForCall(N7->Checked());
  // The phrase and the caller.
  const std::optional<calllog::CallLines> call = intake_.Call(text, now, Identification());
  if (!call) {
    reception_.Record(calllog::Reception::kNoPhrase, received, FromIP, now);
    return;
  }
  application::SetTitle(call->notice_line);
  lines.Insert(0, call->list_line);
  // A kill, a crash or a power cut must not lose the call: the writer has
  // it on disk within milliseconds, and its journal row right after, while
  // this thread reads the next datagram.
  RecordInJournal(now, *call);
  history_writer_.Submit(lines.Text());
  status_.SetCallNotice(call->notice_line);
  TrayIcon1->Modify(status_.CallTip(), call->notice_line, texts::kBalloonTitle);
  reception_.Record(calllog::Reception::kCall, received, FromIP, now);
}

// Handed over before the history's text, whose write brings the row to disk.
void TForm1::RecordInJournal(const std::tm& now, const calllog::CallLines& call) {
  const calllog::JournalCall row = calllog::JournalCallOf(now, call);
  journal_.Add(now, row);
  if (journal_form_ && journal_form_->Visible()) journal_form_->AddCall(row);
}

calllog::CallerIdentification TForm1::Identification() {
  return {
      [this](std::string_view number) { return LookUpName(number); },
      [this](std::string_view number) { return FormatNumber(number); },
      [this] { return FAreaNote; },
  };
}

void TForm1::ShowRefusedSender(const std::string& from_ip, const std::string& text) {
  const calllog::CallIntake::Refusal refusal = intake_.Refuse(from_ip, text);
  if (!refusal.error_line.empty()) program_log::Warning(refusal.error_line);
  if (refusal.balloon.empty()) return;
  const std::string tip = TrayIcon1->Tip();  // the last call's, kept
  TrayIcon1->Modify(tip, refusal.balloon, texts::kRefusedCallTitle);
}

// Shown once at start; the readable entries apply all the same.
void TForm1::ShowUnreadableAllowFrom() {
  const calllog::CallIntake::UnreadableEntries unreadable = intake_.Unreadable();
  for (const std::string& line : unreadable.error_lines) program_log::Warning(line);
  if (unreadable.balloon.empty()) return;
  const std::string tip = TrayIcon1->Tip();
  TrayIcon1->Modify(tip, unreadable.balloon, texts::kUnreadableAllowFromTitle);
}

std::string TForm1::LookUpName(std::string_view number) { return calllog::LookUpName(number); }

std::string TForm1::FormatNumber(std::string_view number) {
  return calllog::FormatNumber(number, FAreaNote);
}

std::string TForm1::FormatByAreaCode(std::string_view number) {
  return calllog::FormatByAreaCode(number, FAreaNote);
}

void TForm1::CopyMasterPhoneBook() { intake_.CopyMaster(); }

std::filesystem::path TForm1::PhoneBookToWrite() const {
  if (FMasterDir.empty()) return std::filesystem::path(calllog::kPhoneBookName);
  return calllog::MasterPhoneBookPath(FMasterDir);
}

calllog::RegistrationTarget TForm1::PhoneBookTarget() {
  calllog::RegistrationTarget target{PhoneBookToWrite(), {}};
  if (!FMasterDir.empty()) {
    target.refresh_copy = [this] {
      return intake_.CopyMaster() == calllog::MasterPhoneBookCopier::Result::kCopied;
    };
  }
  return target;
}

// ---- Menus ----

void TForm1::N15Click() {
  // Hidden without a notification area, the window could not be brought back.
  if (TTrayIcon::Available()) {
    Hide();
  } else {
    KeepReachableWithoutTray();
    Minimize();
  }
}

void TForm1::N11Click() {
  if (IsMinimized()) {
    ShowNormal();
  } else if (!Visible()) {
    Show();
  }
}

void TForm1::N7Click() { N7->SetChecked(!N7->Checked()); }

void TForm1::N2Click() {
  CopyMasterPhoneBook();
  const std::string date = MasterFileDateText(calllog::MasterPhoneBookPath(FMasterDir));
  std::string text(texts::kUpdateLineOpen);
  text += date;
  text += texts::kUpdateLineClose;
  Memo1->Lines().Insert(0, calllog::StampedLine(local_time::Now(), text));
  history_writer_.Submit(Memo1->Lines().Text());
}

void TForm1::N6Click() { End(calllog::EndReason::kExitCommand); }

// The failure's text, as the report shows it, and the question; true for はい.
bool TForm1::AskToEndWithoutSaving(const std::exception_ptr& error) {
  std::string text = error_report::Log(error);
  text += '\n';
  text += texts::kEndWithoutSaving;
  return message_box::Ask(application::Title(), text);
}

void TForm1::N4Click() { Panel1->Show(); }

void TForm1::Button1Click() {
  const std::string typed = Panel1->TypedText();
  const std::string name = LookUpName(calllog::SearchedNumber(typed));
  const TitleKeeper title;
  application::SetTitle(texts::kSearchModeTitle);
  message_box::ShowMessage(calllog::SearchMessage(typed, name));
}

void TForm1::Button2Click() { Panel1->Hide(); }

void TForm1::N10Click() {
  TAboutBox box(this, FVersion);
  box.ShowModal();
}

void TForm1::Memo1ContextPopup(std::optional<std::size_t> Line, TPoint MousePos) {
  menu_number_.reset();
  if (Line && *Line < Memo1->Lines().Count()) menu_number_ = calllog::CallLineNumberOf(Memo1->Lines()[*Line]);
  if (!menu_number_) return;  // no call line: nothing to offer
  const calllog::EntryName entry = calllog::ReadEntryName(PhoneBookToWrite(), menu_number_->digits);
  const bool named = entry.name && !entry.name->empty();
  N16->SetCaption(named ? texts::kMenuRenameInPhoneBook : texts::kMenuAddToPhoneBook);
  PopupMenu2->Popup(MousePos);
}

void TForm1::N16Click() {
  if (menu_number_) calllog::RegisterCaller(this, *menu_number_, PhoneBookTarget());
}

void TForm1::N17Click() {
  if (menu_number_) clipboard::SetText(menu_number_->digits);
}

void TForm1::MonitorItemClick() {
  if (!monitor_form_) monitor_form_ = new TReceptionMonitorForm(this, reception_, FDetectText, monitor_bounds_);
  monitor_form_->ShowMonitor();
}

// The journal window, made at its first opening in the place it had at the
// last end. Each opening reads the files again, once the writer has put
// every call it was given in them (or kept it waiting); a window open
// already comes to the front.
void TForm1::JournalItemClick() {
  if (!journal_form_) {
    journal_form_ = std::make_unique<TJournalForm>(journal_);
    const settings::WindowBounds bounds = settings::ReadJournalBounds(settings::IniFile(settings_file_));
    journal_form_->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    journal_form_->OnClose = [this](TCloseAction&) { journal_form_->Unload(); };
    journal_form_->SetPhoneBookAdder(
        [this](const calllog::JournalCall& call) { AddJournalCallToPhoneBook(call); });
  }
  if (!journal_form_->Visible()) {
    history_writer_.WaitUntilIdle();
    journal_form_->Reload();
  }
  journal_form_->BringToFront();
}

// As the call list's 電話帳に登録 does it (N16Click), modal over the journal
// window, for the number the row shows.
void TForm1::AddJournalCallToPhoneBook(const calllog::JournalCall& call) {
  const std::optional<calllog::CallLineNumber> number = calllog::ShownNumberOf(call.number);
  if (number) calllog::RegisterCaller(journal_form_.get(), *number, PhoneBookTarget());
}

// ---- The end ----

bool TForm1::End(calllog::EndReason reason) {
  return program_end_.End(reason, {
      .save = [this] { SaveStateAndRemoveTrayIcon(); },
      .show_failure = [](const std::exception_ptr& error, calllog::FailureShown shown) { ShowFailure(error, shown); },
      .ask_to_end_without_saving = [this](const std::exception_ptr& error) { return AskToEndWithoutSaving(error); },
      .remove_tray_icon = [this] { TrayIcon1->Remove(); },
      .end_loop =
          [this](int exit_code) {
            Hide();
            application::Terminate(exit_code);
          },
  });
}

void TForm1::EndOnSignal() { End(calllog::EndReason::kEndSignal); }

int TForm1::EndWithoutWindow(const std::exception_ptr& error) {
  const calllog::EndRule& rule = calllog::EndRuleFor(calllog::EndReason::kNoWindow);
  ShowFailure(error, rule.shown);
  return rule.exit_code_unsaved;
}

void TForm1::ShowFailure(const std::exception_ptr& error, calllog::FailureShown shown) {
  switch (shown) {
    case calllog::FailureShown::kReport:
      error_report::Report(error);
      break;
    case calllog::FailureShown::kBoxWhereSeen:
      // Nobody could close a message box without a display.
      error_report::ReportWhereSeen(error);
      break;
    case calllog::FailureShown::kStandardError:
      error_report::Log(error);
      break;
  }
}

void TForm1::SaveStateAndRemoveTrayIcon() {
  // The rows that could not be written get one more try; the log keeps any
  // still left.
  journal_.WritePending();
  journal_.LogWaiting();
  SaveListAndSettings(true);
  TrayIcon1->Remove();
}

void TForm1::WriteBoundsAndOption() {
  settings::IniFile file(settings_file_);
  const TRect bounds = Bounds();
  FAutoCopy = N7->Checked() ? 1 : 0;
  std::optional<settings::WindowBounds> monitor;
  if (const std::optional<TRect> shown = monitor_form_ ? monitor_form_->ShownBounds() : std::nullopt) {
    monitor = settings::WindowBounds{.top = shown->Top, .left = shown->Left, .height = shown->Height,
                                     .width = shown->Width};
  }
  settings::WriteLoggerExit(
      file, {.top = bounds.Top, .left = bounds.Left, .height = bounds.Height, .width = bounds.Width},
      FAutoCopy, monitor);
  if (journal_form_) {
    const TRect journal = journal_form_->Bounds();
    settings::WriteJournalBounds(
        file, {.top = journal.Top, .left = journal.Left, .height = journal.Height, .width = journal.Width});
  }
}

// The list, with the stop marker at the end of the program, then the
// settings. The in-between writes are done first, so that none can follow.
void TForm1::SaveListAndSettings(bool at_the_end) {
  if (at_the_end) {
    calllog::SaveHistory(history_writer_, history_, Memo1->Lines(), FDebugFlag, local_time::Now());
  } else {
    history_writer_.WaitUntilIdle();
    history_.Save(Memo1->Lines());
  }
  WriteBoundsAndOption();
}

void TForm1::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case wm::kQueryEndSession:
      OnQueryEndSession(message);
      break;
    case wm::kTrayIcon:
      OnTrayIconMessage(message);
      break;
    default:
      TForm::Dispatch(message);
      break;
  }
}

void TForm1::OnTrayIconMessage(TMessage& message) {
  switch (message.LParam) {
    case wm::kLeftButtonDown:
      N11Click();
      break;
    case wm::kRightButtonDown:
      application::ProcessMessages();
      PopupMenu1->Popup(message.Cursor);
      break;
    default:
      break;
  }
}

void TForm1::OnQueryEndSession(TMessage& message) {
  // Refused (the program keeps running) when the save fails.
  if (End(calllog::EndReason::kSessionEndQuery)) message.Result = 1;
}

// A session save that the program outlives: the list as it stands, without
// a stop marker, and the settings; the tray icon stays.
bool TForm1::CommitData(const std::function<bool()>& allows_interaction) {
  try {
    SaveListAndSettings(false);
    return true;
  } catch (...) {
    // The user may keep the session only after being shown why.
    const bool shown_to_user = allows_interaction();
    ShowFailure(std::current_exception(),
                shown_to_user ? calllog::FailureShown::kReport : calllog::FailureShown::kStandardError);
    return !shown_to_user;
  }
}
