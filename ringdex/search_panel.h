#pragma once

// The phone book search panel of the main window: a number box and the
// "検索" and "終了" buttons, over the call list at a fixed place. The main
// window shows and hides it and handles the two buttons.

#include "platform/forms/controls.h"

#include <string>

class TSearchPanel : public TPanel {
 public:
  // Placed at 88,40 (241 × 57) on `parent`, hidden.
  explicit TSearchPanel(TWinControl* parent);

  TLabel* Label1;
  TEdit* Edit1;      // takes a number of at most 11 digits (bytes of CP932), hyphens and brackets aside
  TButton* Button1;  // 検索
  TButton* Button2;  // 終了

  // Edit1's text as CP932 bytes, exactly as typed.
  std::string TypedText() const;
};
