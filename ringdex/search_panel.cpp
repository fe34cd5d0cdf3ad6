#include "ringdex/search_panel.h"

#include "ringdex/phone_search.h"
#include "ringdex/texts.h"

TSearchPanel::TSearchPanel(TWinControl* parent) : TPanel(parent) {
  SetBounds(88, 40, 241, 57);
  SetBevel(TBevelCut::Raised, TBevelCut::None);

  Label1 = new TLabel(this, texts::kSearchPanelLabel);
  Label1->SetBounds(8, 8, 191, 12);
  Label1->SetFitToWidth(true);  // in the window's font, which the panel has from its parent

  Edit1 = new TEdit(this);
  Edit1->SetBounds(16, 27, 121, 20);
  // Eleven bytes of the number as typed, its hyphens and brackets not counted.
  Edit1->SetAcceptance(calllog::FitsSearchBox);
  // Enter in the number box must not search, whatever window hosts the panel.
  Edit1->SetSwallowEnterAndEscape(true);

  Button1 = new TButton(this, texts::kSearchButton);
  Button1->SetBounds(144, 24, 43, 25);
  Button2 = new TButton(this, texts::kCloseButton);
  Button2->SetBounds(192, 24, 41, 25);

  Hide();
}

std::string TSearchPanel::TypedText() const {
  // Only text set from code can lack a CP932 form; the box refuses it when typed.
  return Edit1->TextLossy();
}
