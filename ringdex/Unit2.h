#pragma once

// The About box: the product title and the program's version. The main window
// builds a new one for every showing.

#include "platform/forms/form.h"

#include <string>
#include <string_view>

class TButton;
class TLabel;
class TPanel;

class TAboutBox : public TForm {
 public:
  // `version`: the main window's version text (CP932).
  TAboutBox(TForm* owner, std::string_view version);

  TPanel* Panel1;
  TLabel* ProductName;
  TButton* OKButton;
  TLabel* Label1;

  // Fills in the version line; the constructor runs it once the components exist.
  void FormCreate();

 private:
  std::string version_;
};
