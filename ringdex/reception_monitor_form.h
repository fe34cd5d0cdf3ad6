#pragma once

// The reception monitor's window ("受信状況"): the listening state, the
// counts since the start, the refused senders, the hints and the last
// datagrams, live while it is shown. Modeless; closing it only hides it.
// The main window owns it and opens it from its menus.

#include "platform/forms/form.h"
#include "ringdex/reception_monitor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TButton;
class TLabel;
class TListView;
class TTimer;

class TReceptionMonitorForm : public TForm {
 public:
  // `bounds`: where it was last (ringdex.ini [MONITOR]); none: centred.
  TReceptionMonitorForm(TForm* owner, const calllog::ReceptionMonitor& monitor, std::string detect_text,
                        const std::optional<TRect>& bounds);

  TLabel* ListeningLabel;
  TLabel* CountsLabel;
  TLabel* SendersLabel;
  TLabel* HintsTitle;
  static constexpr std::size_t kHintLines = 3;
  TLabel* HintLabels[kHintLines];
  TListView* DatagramList;
  TButton* CloseButton;

  // Shows it with what was received up to now, and brings it to the front.
  void ShowMonitor();
  // Puts what the monitor holds now into the controls; the rows only when
  // datagrams came since.
  void UpdateFromMonitor();
  // Where it stands, once it was shown in this run (for ringdex.ini).
  std::optional<TRect> ShownBounds() const;

  // How often the shown window looks for what is new.
  static constexpr int kUpdateMs = 250;

 private:
  std::string CellText(std::size_t row, std::size_t column) const;

  const calllog::ReceptionMonitor& monitor_;
  std::string detect_text_;
  TTimer* update_timer_ = nullptr;
  std::uint64_t rows_of_ = 0;  // the monitor's Recorded() that the rows show
  bool shown_ = false;
};
