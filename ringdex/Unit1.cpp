#include "ringdex/Unit1.h"

#include "platform/atomic_file.h"
#include "common/settings.h"
#include "platform/cp932.h"
#include "platform/forms/application.h"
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
#include "ringdex/Unit2.h"
#include "ringdex/call_record.h"
#include "ringdex/caller_id.h"
#include "ringdex/phone_search.h"
#include "ringdex/port_message.h"
#include "ringdex/reception_monitor_form.h"
#include "ringdex/search_panel.h"
#include "ringdex/texts.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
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
    if (ended_) return;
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
  NMUDP1->OnDatagramsDropped = [this](std::uint64_t dropped) { TellDroppedDatagrams(dropped); };
  NMUDP1->OnDatagramQueued = [this](std::string_view bytes, const std::string& from_ip) {
    ExpectCallLine(bytes, from_ip);
  };
  NMUDP1->OnDatagramDropped = [this](std::string_view bytes, const std::string& from_ip) {
    reception_.Record(calllog::Reception::kDropped, bytes, from_ip, local_time::Now());
  };

  Memo1 = new TMemo(this);
  Memo1->SetAlign(TAlign::Client);
  Memo1->SetReadOnly(true);
  Memo1->SetTabStop(false);
  Memo1->SetFont({std::string(texts::kFixedFontName), 12, true});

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
      .Quit = [this] { EndWithTheSession(); },
  });

  // A notification area that comes after the start, or goes.
  TrayIcon1->OnAvailabilityChange = [this] { FollowTheTray(); };

  // While a call is on its way to the disk, the list's control waits: until
  // the writer tells it has written, or kListHoldMs at the latest.
  list_hold_limit_ = new TTimer(this);
  list_hold_limit_->SetInterval(kListHoldMs);
  list_hold_limit_->OnTimer = [this] { ReleaseList(); };
  history_writer_.SetIdleNotice([this, alive = std::weak_ptr<const bool>(alive_)] {
    application::Post([this, alive] {
      // A newer text is on its way: its own notice will come.
      if (!alive.expired() && history_writer_.Idle()) ReleaseList();
    });
  });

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

  PopupMenu1 = new TPopupMenu(this);
  N11 = PopupMenu1->Add(texts::kMenuShowList);
  N11->OnClick = [this] { N11Click(); };
  TrayMonitorItem = PopupMenu1->Add(texts::kMenuReceptionMonitor);
  TrayMonitorItem->OnClick = [this] { MonitorItemClick(); };
  N12 = PopupMenu1->Items().AddSeparator();
  N13 = PopupMenu1->Add(texts::kMenuEndProgram);
  N13->OnClick = [this] { N6Click(); };
  TrayIcon1->SetMenu(PopupMenu1);

  if (!TTrayIcon::Available()) PutTrayItemsOnTheMenuBar();
}

// Without a notification area there is no tray menu: its two items go on
// the menu bar too, so the list can still be shown and the program ended
// in order.
void TForm1::PutTrayItemsOnTheMenuBar() {
  if (bar_end_item_) return;
  bar_show_item_ = MainMenu1->Add(texts::kMenuShowList);
  bar_show_item_->OnClick = [this] { N11Click(); };
  bar_end_item_ = MainMenu1->Add(texts::kMenuEndProgram);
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
  if (!Signs().empty()) ShowSigns();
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
  tip_ = texts::kProductTitle;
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
    sender_filter_ = calllog::SenderFilter(read.allow_from);
    if (const auto& b = read.monitor_bounds) monitor_bounds_ = TRect{b->left, b->top, b->width, b->height};
  }
  TellUnreadableAllowFrom();

  OpenPort();

  if (FMasterDir.empty()) {
    FAutoCopy = 0;
    N1->SetEnabled(false);
  }
  // A copy killed before its rename left its temporary file beside the copy.
  atomic_file::RemoveLeftovers(program_dir_ / calllog::kPhoneBookName);

  calllog::LoadHistory(history_, Memo1->Lines(), FDebugFlag, local_time::Now());

  N7->SetChecked(FAutoCopy == 1);

  if (!port_problem_.empty()) {
    // The start completes first (the list, the start marker, the end signals
    // and the session hooks, the loop); then the user is told, without
    // waiting for anyone. The sign stays and the port is tried again until
    // it opens.
    ShowSigns();
    application::Post([this] { TellPortNotOpen(); });
    port_retry_->SetEnabled(true);
  }
}

void TForm1::OpenPort() {
  try {
    NMUDP1->SetLocalPort(FServerPort);
    port_problem_.clear();
  } catch (const TNMUDP::PortError& error) {
    port_problem_ = PortProblemMessage(error);
  } catch (const std::exception& error) {
    port_problem_ = error.what();
  }
  reception_.SetListening(FServerPort, port_problem_);
}

void TForm1::RetryPort() {
  OpenPort();
  ShowSigns();
  if (port_problem_.empty()) port_retry_->SetEnabled(false);
}

// What is wrong lasts while it is, after the product title: which port is
// not open and why, while nothing is received; how many datagrams were
// dropped; that the history is not saved, until a write lands again. The
// tray tip shows it (and the window title where there is no tray); once
// datagrams have been dropped the title shows it too, tray or not, since a
// call changes the tray tip and never the title.
void TForm1::ShowSigns() {
  const std::string signs = Signs();
  const std::string sign = std::string(texts::kProductTitle) + signs;
  if (TTrayIcon::Available()) TrayIcon1->SetTip(signs.empty() ? tip_ : sign);
  // Otherwise the title is the product title alone: also once a sign it
  // showed before a notification area came has gone.
  SetCaption(!TTrayIcon::Available() || dropped_datagrams_ > 0 ? sign : std::string(texts::kProductTitle));
}

// Each sign of what is wrong as " - " and its text; empty while nothing is.
std::string TForm1::Signs() const {
  std::string signs;
  if (!port_problem_.empty()) signs += " - " + port_problem_;
  if (dropped_datagrams_ > 0) {
    signs += " - ";
    signs += texts::kDroppedDatagramsOpen;
    signs += ' ' + std::to_string(dropped_datagrams_) + ' ';
    signs += texts::kDroppedDatagramsClose;
  }
  if (history_not_saved_) {
    signs += " - ";
    signs += texts::kHistoryNotSavedSign;
  }
  return signs;
}

// A flood came faster than the handler: what the queue could not hold was
// dropped. Told on standard error and by the lasting sign, never in a box,
// which a flood would stack up.
void TForm1::TellDroppedDatagrams(std::uint64_t dropped) {
  dropped_datagrams_ = dropped;
  std::cerr << "Datagrams dropped: " << dropped
            << " in all since the start; they came faster than they could be handled" << std::endl;
  ShowSigns();
}

// The tray tip for `tip` (the product title, or the last call's notice
// line): the tip itself while nothing is wrong, else the title and the
// signs, so that a call's tip cannot hide a port that is not open or a
// history that is not saved. (Dropped datagrams keep their sign in the
// window title.)
std::string TForm1::SignedTip(std::string_view tip) const {
  if (port_problem_.empty() && !history_not_saved_) return std::string(tip);
  return std::string(texts::kProductTitle) + Signs();
}

void TForm1::TellPortNotOpen() {
  if (port_problem_.empty()) return;  // opened meanwhile
  const std::string text = port_problem_ + ".";
  std::cerr << cp932::ToUtf8(text) << std::endl;
  // Where nobody can see a box, standard error is the report.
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

// The writer's thread tells each outcome; the form hears it on its own
// thread, unless it has gone meanwhile.
calllog::HistoryWriter::Outcome TForm1::HistoryWriteOutcome() {
  return [this, alive = std::weak_ptr<const bool>(alive_)](bool written) {
    application::Post([this, alive, written] {
      if (!alive.expired()) TellHistoryWrite(written);
    });
  };
}

// A failed write is told once in a balloon, and signed until one lands:
// standard error alone is seen by nobody in a tray program.
void TForm1::TellHistoryWrite(bool written) {
  if (written != history_not_saved_) return;  // as it was
  history_not_saved_ = !written;
  ShowSigns();
  if (history_not_saved_) {
    TrayIcon1->Modify(TrayIcon1->Tip(), texts::kHistoryNotSavedBalloon, texts::kHistoryNotSavedSign);
  }
}

// ---- Calls ----

void TForm1::NMUDP1DataReceived(int NumberBytes, const std::string& FromIP, int /*Port*/) {
  if (!sender_filter_.Accepts(FromIP)) {
    RecordReception(calllog::Reception::kRefused, FromIP, local_time::Now());
    TellRefusedSender(FromIP, ReceivedText(NumberBytes));
    return;
  }

  LineList& lines = Memo1->Lines();
  // The list's control catches up with the trim and the new line once the
  // call is on disk (HoldListUntilWritten), or when the handler is done with a
  // datagram that is no call: its layout would otherwise stand between the
  // datagram and the history writer.
  const LineListUpdate update(lines);
  if (lines.Count() >= calllog::kListTrimIndex) {
    lines.Delete(calllog::kListTrimIndex);
    Memo1->ScrollToTop();
  }

  const std::string text = ReceivedText(NumberBytes);

  const std::tm now = local_time::Now();

  if (N7->Checked()) master_copier_.CopyIfChanged(FMasterDir, program_dir_ / calllog::kPhoneBookName);

  const calllog::CallerIdentification identification{
      [this](std::string_view number) { return LookUpName(number); },
      [this](std::string_view number) { return FormatNumber(number); },
      [this] { return FAreaNote; },
  };
  const auto call = calllog::BuildCallLines(text, FDetectText, now, identification);
  if (!call) {
    RecordReception(calllog::Reception::kNoPhrase, FromIP, now);
    return;
  }

  application::SetTitle(call->notice_line);
  lines.Insert(0, call->list_line);
  // A kill, a crash or a power cut must not lose the call: the writer has
  // it on disk within milliseconds, while this thread reads the next datagram.
  history_writer_.Submit(lines.Text());
  HoldListUntilWritten();
  tip_ = call->notice_line;
  TrayIcon1->Modify(SignedTip(tip_), call->notice_line, texts::kBalloonTitle);
  RecordReception(calllog::Reception::kCall, FromIP, now);
}

void TForm1::RecordReception(calllog::Reception outcome, const std::string& from_ip, const std::tm& now) {
  char head[calllog::ReceptionMonitor::kShownBytes];
  const int read = NMUDP1->ReadBuffer(head, static_cast<int>(sizeof head));
  reception_.Record(outcome, std::string_view(head, static_cast<std::size_t>(std::max(read, 0))), from_ip, now);
}

// Laying out and drawing the list takes the processors for about a
// millisecond, and a flushed write that it overlaps reaches the disk some
// half a millisecond later: the list, the one part of a call that costs that
// much to show, is drawn once the writer is done (within a few milliseconds)
// or kListHoldMs after the call at the latest. The list's lines, the title
// and the tray change at once.
// The list is held exactly while its time limit runs.
void TForm1::HoldListUntilWritten() {
  if (!list_hold_limit_->Enabled()) Memo1->Lines().BeginUpdate();
  list_hold_limit_->SetEnabled(true);  // counts anew from this call
}

void TForm1::ReleaseList() {
  if (!list_hold_limit_->Enabled()) return;
  list_hold_limit_->SetEnabled(false);
  Memo1->Lines().EndUpdate();
}

// A call from an accepted sender is on its way to the handler: the history
// writer wakes now, while the datagram waits its turn and its caller is looked
// up, so that its waking does not stand between the call line and the disk.
// Most datagrams are no call: the phrase is looked for first, in the bytes
// where they lie.
void TForm1::ExpectCallLine(std::string_view bytes, const std::string& from_ip) {
  const std::string_view text = calllog::DatagramTextIn(bytes.substr(0, calllog::kDatagramBytes));
  if (calllog::HoldsCall(text, FDetectText) && sender_filter_.Accepts(from_ip)) history_writer_.Expect();
}

std::string TForm1::ReceivedText(int NumberBytes) {
  char buffer[calllog::kDatagramBytes];
  const int read = NMUDP1->ReadBuffer(buffer, static_cast<int>(sizeof buffer));
  const int count = std::clamp(std::min(read, NumberBytes), 0, static_cast<int>(sizeof buffer));
  return calllog::DatagramText(buffer, static_cast<std::size_t>(count));
}

// A refused call is not recorded, but never lost without a word: standard
// error names the sender and the key, and the user sees it once per sender.
void TForm1::TellRefusedSender(const std::string& from_ip, const std::string& text) {
  const calllog::RefusedSenders::Notice notice =
      refused_senders_.Refused(from_ip, calllog::HoldsCall(text, FDetectText));
  if (!notice.error_line.empty()) std::cerr << notice.error_line << std::endl;
  if (!notice.tell_user) return;
  std::string balloon(texts::kRefusedCallOpen);
  balloon += ' ';
  balloon += from_ip;
  balloon += ' ';
  balloon += texts::kRefusedCallClose;
  const std::string tip = TrayIcon1->Tip();  // the last call's, kept
  TrayIcon1->Modify(tip, balloon, texts::kRefusedCallTitle);
}

// Told once at start; the readable entries apply all the same.
void TForm1::TellUnreadableAllowFrom() {
  const std::vector<std::string>& entries = sender_filter_.UnreadableEntries();
  if (entries.empty()) return;
  std::string balloon(texts::kUnreadableAllowFromOpen);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) balloon += texts::kUnreadableAllowFromSeparator;
    balloon += entries[i];
    std::cerr << "ALLOWFROM in ringdex.ini: the entry \"" << cp932::ToUtf8(entries[i])
              << "\" cannot be read and is ignored" << std::endl;
  }
  balloon += texts::kUnreadableAllowFromClose;
  const std::string tip = TrayIcon1->Tip();
  TrayIcon1->Modify(tip, balloon, texts::kUnreadableAllowFromTitle);
}

std::string TForm1::LookUpName(std::string_view number) { return calllog::LookUpName(number); }

std::string TForm1::FormatNumber(std::string_view number) {
  return calllog::FormatNumber(number, FAreaNote);
}

std::string TForm1::FormatByAreaCode(std::string_view number) {
  return calllog::FormatByAreaCode(number, FAreaNote);
}

void TForm1::CopyMasterPhoneBook() {
  master_copier_.Copy(FMasterDir, program_dir_ / calllog::kPhoneBookName);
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

void TForm1::N6Click() {
  try {
    SaveStateAndRemoveTrayIcon();
  } catch (...) {
    // The first failure is reported as every error is, and the logger runs
    // on. The exit command is no trap: from then on, a save that fails again
    // asks whether to end without it.
    if (!exit_save_failed_) {
      exit_save_failed_ = true;
      throw;
    }
    if (!AskToEndWithoutSaving(std::current_exception())) return;
    TrayIcon1->Remove();
  }
  ended_ = true;
  Close();
}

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
  const std::string name = LookUpName(typed);
  const TitleKeeper title;
  application::SetTitle(texts::kSearchModeTitle);
  message_box::ShowMessage(calllog::SearchMessage(typed, name));
}

void TForm1::Button2Click() { Panel1->Hide(); }

void TForm1::N10Click() {
  TAboutBox box(this, FVersion);
  box.ShowModal();
}

void TForm1::MonitorItemClick() {
  if (!monitor_form_) monitor_form_ = new TReceptionMonitorForm(this, reception_, FDetectText, monitor_bounds_);
  monitor_form_->ShowMonitor();
}

// ---- The end ----

void TForm1::SaveStateAndRemoveTrayIcon() {
  calllog::SaveHistory(history_writer_, history_, Memo1->Lines(), FDebugFlag, local_time::Now());
  WriteBoundsAndOption();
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
}

// A session save that the program outlives: the list as it stands, without
// a stop marker, and the settings; the tray icon stays.
void TForm1::SaveListAndSettings() {
  history_writer_.WaitUntilIdle();
  history_writer_.DropBegunWrite();
  history_.Save(Memo1->Lines());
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
  bool saved = false;
  if (application::HasDisplay()) {
    saved = error_report::Guard([this] { SaveStateAndRemoveTrayIcon(); });
  } else {
    // Nobody could close a message box here: standard error alone.
    try {
      SaveStateAndRemoveTrayIcon();
      saved = true;
    } catch (...) {
      error_report::Log(std::current_exception());
    }
  }
  if (!saved) return;  // the program keeps running, as a refused session end
  message.Result = 1;
  ended_ = true;
  application::Terminate(0);
}

void TForm1::EndOnSignal() {
  ended_ = true;  // saved once here, whatever comes of it
  try {
    SaveStateAndRemoveTrayIcon();
  } catch (...) {
    // No box: nobody is there to close it, and the calls are on disk already.
    error_report::Log(std::current_exception());
    application::Terminate(1);
    return;
  }
  application::Terminate(0);
}

bool TForm1::CommitData(const std::function<bool()>& allows_interaction) {
  try {
    SaveListAndSettings();
    return true;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // The user may keep the session only after being told why.
    if (allows_interaction()) {
      error_report::Report(error);
      return false;
    }
    error_report::Log(error);
    return true;
  }
}

// The session manager ends the program (its quit request, or the loop
// ending any other way): the orderly end, unless it has run already. Nobody
// can answer a question now, so a failure goes to standard error.
void TForm1::EndWithTheSession() {
  if (ended_) return;
  ended_ = true;
  try {
    SaveStateAndRemoveTrayIcon();
  } catch (...) {
    error_report::Log(std::current_exception());
  }
}
