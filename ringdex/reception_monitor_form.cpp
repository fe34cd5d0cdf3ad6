/*
 * Lays out the window once and then refreshes its labels and rows from a monitor it only reads.
 * ShowMonitor starts the timer that calls UpdateFromMonitor, and closing stops it. The list gets
 * its cell texts through CellText, which reads the ring at the moment it is asked, so
 * UpdateFromMonitor must keep the number of rows in step with the ring. rows_of_ holds the
 * monitor's total at the last row update, and the difference tells how many rows are new.
 */
#include "ringdex/reception_monitor_form.h"

#include "platform/forms/controls.h"
#include "platform/forms/list_view.h"
#include "platform/forms/timer.h"
#include "platform/local_time.h"
#include "ringdex/call_record.h"
#include "ringdex/texts.h"

#include <ctime>
#include <utility>
#include <vector>

namespace {

// The order must match the AddColumn calls in the constructor, since CellText switches on the
// list's column index.
enum Column : std::size_t { kTime, kSender, kBytes, kOutcome };

// "受信 12 件".
std::string Count(std::string_view what, std::uint64_t count) {
  std::string text(what);
  text += ' ';
  text += std::to_string(count);
  text += ' ';
  text += texts::kMonitorCountUnit;
  return text;
}

}  // namespace

TReceptionMonitorForm::TReceptionMonitorForm(TForm* owner, const calllog::ReceptionMonitor& monitor,
                                             std::string detect_text, const std::optional<TRect>& bounds)
    : TForm(TBorderStyle::Dialog, owner), monitor_(monitor), detect_text_(std::move(detect_text)) {
  SetCaption(texts::kMonitorCaption);
  SetClientSize(640, 430);

  ListeningLabel = new TLabel(this, "");
  ListeningLabel->SetBounds(8, 8, 624, 17);
  CountsLabel = new TLabel(this, "");
  CountsLabel->SetBounds(8, 27, 624, 17);
  CountsLabel->SetFitToWidth(true);
  SendersLabel = new TLabel(this, "");
  SendersLabel->SetBounds(8, 46, 624, 17);
  SendersLabel->SetFitToWidth(true);
  HintsTitle = new TLabel(this, texts::kMonitorHintsTitle);
  HintsTitle->SetBounds(8, 68, 624, 17);
  for (std::size_t i = 0; i < kHintLines; ++i) {
    HintLabels[i] = new TLabel(this, "");
    // The three lines start at 87, 106 and 125; the last ends at 142, just above the list at 148.
    // Another line would need the list moved down.
    HintLabels[i]->SetBounds(20, 87 + 19 * static_cast<int>(i), 612, 17);
    HintLabels[i]->SetFitToWidth(true);
  }

  DatagramList = new TListView(this);
  DatagramList->SetBounds(8, 148, 624, 242);
  DatagramList->AddColumn(texts::kMonitorColumnTime, 128);
  DatagramList->AddColumn(texts::kMonitorColumnSender, 100);
  DatagramList->AddColumn(texts::kMonitorColumnBytes, 300);
  DatagramList->AddColumn(texts::kMonitorColumnOutcome, 92);
  DatagramList->OnData = [this](std::size_t row, std::size_t column) { return CellText(row, column); };

  CloseButton = new TButton(this, texts::kMonitorCloseButton);
  CloseButton->SetBounds(557, 398, 75, 25);
  CloseButton->OnClick = [this] { Close(); };
  SetDefaultButton(CloseButton);

  // Live while shown; a hidden window costs the datagrams nothing.
  update_timer_ = new TTimer(this);
  update_timer_->SetInterval(kUpdateMs);
  update_timer_->OnTimer = [this] { UpdateFromMonitor(); };
  OnClose = [this](TCloseAction& action) {
    action = TCloseAction::Hide;
    update_timer_->SetEnabled(false);
  };

  // Where the user left it, at its designed size; else centred.
  if (bounds) {
    // Only the position is taken from the saved rectangle. The controls have fixed places, so a
    // saved size that differs from the designed one must not apply.
    const TRect designed = Bounds();
    SetBounds(bounds->Left, bounds->Top, designed.Width, designed.Height);
  } else {
    SetCentredOnScreen(true);
  }
}

void TReceptionMonitorForm::ShowMonitor() {
  // The timer stands still while the window is hidden, so the contents are brought up to date
  // before it appears.
  UpdateFromMonitor();
  Show();
  // Stays true after closing, so that ShownBounds still gives the position of a window that was
  // shown and hidden again.
  shown_ = true;
  update_timer_->SetEnabled(true);
}

std::optional<TRect> TReceptionMonitorForm::ShownBounds() const {
  if (!shown_) return std::nullopt;
  return Bounds();
}

void TReceptionMonitorForm::UpdateFromMonitor() {
  if (monitor_.Listening()) {
    std::string listening(texts::kPortName);
    listening += ' ';
    listening += std::to_string(monitor_.Port());
    listening += ' ';
    listening += texts::kMonitorPortListening;
    ListeningLabel->SetCaption(listening);
  } else {
    // The problem text replaces the whole line, so it has to name the port itself.
    ListeningLabel->SetCaption(monitor_.Problem());
  }

  const calllog::ReceptionMonitor::Counts& counts = monitor_.Totals();
  std::string line = Count(texts::kMonitorReceived, counts.received) + " / " +
                     Count(texts::kMonitorCall, counts.calls) + " / " +
                     Count(texts::kMonitorNoPhrase, counts.no_phrase) + " / " +
                     Count(texts::kMonitorRefused, counts.refused) + " / " +
                     Count(texts::kMonitorDropped, counts.dropped) + " (";
  line += texts::kMonitorSinceOpen;
  line += ' ';
  line += calllog::Timestamp(local_time::At(monitor_.Started()));
  line += ' ';
  line += texts::kMonitorSinceClose;
  line += ')';
  CountsLabel->SetCaption(line);

  std::string senders(texts::kMonitorRefusedSenders);
  senders += ' ';
  if (monitor_.RefusedSenders().empty()) senders += texts::kMonitorNoSender;
  for (std::size_t i = 0; i < monitor_.RefusedSenders().size(); ++i) {
    if (i > 0) senders += ", ";
    senders += monitor_.RefusedSenders()[i];
  }
  if (monitor_.MoreRefusedSenders()) {
    senders += ' ';
    senders += texts::kMonitorMoreSenders;
  }
  SendersLabel->SetCaption(senders);

  std::vector<std::string> hints = calllog::Hints(monitor_, std::time(nullptr), detect_text_);
  if (hints.empty()) hints.emplace_back(texts::kMonitorNoHint);
  // Hints gives at most three entries, as many as there are labels; a fourth would not be shown.
  // Labels without a hint are emptied, or they would keep a line from the previous update.
  for (std::size_t i = 0; i < kHintLines; ++i) HintLabels[i]->SetCaption(i < hints.size() ? hints[i] : "");

  // The newest datagram on top: what came since moves the rows down, and
  // the oldest fall off the end of the ring.
  const std::uint64_t recorded = monitor_.Recorded();
  // The second test catches rows that do not match the ring although nothing new came.
  if (recorded == rows_of_ && DatagramList->RowCount() == monitor_.KeptCount()) return;
  const std::uint64_t came = recorded - rows_of_;
  rows_of_ = recorded;
  const std::size_t kept = monitor_.KeptCount();
  // When at least as many came as are kept, no old row is left to move down: 60 new ones with 50
  // kept rebuild the list.
  if (came >= kept || DatagramList->RowCount() == 0) {
    DatagramList->ResetRows(kept);
  } else {
    DatagramList->InsertRowsAtTop(static_cast<std::size_t>(came));
    // With 50 rows and 3 new datagrams the insert makes 53, and this cuts the three oldest off the
    // bottom. While the ring is still filling, 10 rows and 2 new ones already make the 12 kept.
    DatagramList->SetRowCount(kept);
  }
}

std::string TReceptionMonitorForm::CellText(std::size_t row, std::size_t column) const {
  // Kept wraps its index, so a row beyond the count would show an unused slot or repeat another
  // datagram instead of staying blank.
  if (row >= monitor_.KeptCount()) return {};
  const calllog::ReceptionMonitor::Datagram& datagram = monitor_.Kept(row);
  switch (column) {
    case kTime:
      return calllog::Timestamp(datagram.time);
    case kSender:
      return std::string(datagram.From());
    case kBytes:
      return calllog::ShownText(datagram.Bytes());
    case kOutcome:
      return std::string(calllog::ReceptionText(datagram.outcome));
    default:
      return {};
  }
}
