#include "ringdex/Unit2.h"

#include "platform/forms/controls.h"
#include "ringdex/texts.h"

namespace {

// The product title with an ideographic space between every two characters.
std::string SpacedTitle(std::string_view title) {
  std::string spaced;
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (i > 0) spaced += texts::kIdeographicSpace;
    spaced += title[i];
  }
  return spaced;
}

}  // namespace

TAboutBox::TAboutBox(TForm* owner, std::string_view version)
    : TForm(TBorderStyle::Dialog, owner), version_(version) {
  SetCaption(texts::kAboutCaption);
  SetClientSize(298, 257);
  // Centred on the screen at every showing, not over the main window.
  SetCentredOnScreen(true);

  Panel1 = new TPanel(this);
  Panel1->SetBounds(8, 8, 281, 217);
  Panel1->SetBevel(TBevelCut::Lowered, TBevelCut::Raised);

  ProductName = new TLabel(Panel1, SpacedTitle(texts::kProductTitle));
  ProductName->SetBounds(17, 8, 0, 0);
  ProductName->SetAutoSize(true);

  OKButton = new TButton(this, "OK");
  OKButton->SetBounds(111, 228, 75, 25);
  OKButton->SetModalResult(mrOk);
  // Enter presses it; there is no cancel button, so Escape does nothing.
  SetDefaultButton(OKButton);

  Label1 = new TLabel(Panel1, "Version");
  Label1->SetBounds(80, 24, 0, 0);
  Label1->SetAutoSize(true);  // grows to the right from its left edge

  FormCreate();
}

void TAboutBox::FormCreate() {
  std::string line = "Version ";
  line += version_;
  Label1->SetCaption(line);
}
