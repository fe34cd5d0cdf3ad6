// The About box on the form layer: its texts and layout, its buttons and
// keys, and its place at every showing.

#include "ringdex/Unit2.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "ringdex/texts.h"
#include "support/form_driver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using testing_support::Key;
using testing_support::PressKey;
using testing_support::Sjis;

class AboutBoxTest : public ::testing::Test {
 protected:
  AboutBoxTest() : owner(TBorderStyle::SizeableNoIcons) { owner.SetBounds(10, 10, 200, 150); }

  std::unique_ptr<TAboutBox> NewBox() { return std::make_unique<TAboutBox>(&owner, texts::kVersion); }

  TForm owner;
};

TEST_F(AboutBoxTest, ShowsTheProductTitleAndTheVersion) {
  auto box = NewBox();
  EXPECT_EQ(box->Caption(), Sjis("バージョン情報"));
  EXPECT_EQ(box->ProductName->Caption(), Sjis("Y　o　b　e　l　o"));
  EXPECT_EQ(box->Label1->Caption(), "Version 1.97(2005/06/10)");
  EXPECT_EQ(box->OKButton->Caption(), "OK");
}

TEST_F(AboutBoxTest, ShowsAVersionTextOfCp932AsItReads) {
  TAboutBox box(&owner, Sjis("2.00(試験版)"));
  EXPECT_EQ(box.Label1->Caption(), Sjis("Version 2.00(試験版)"));
}

TEST_F(AboutBoxTest, LaysOutItsComponentsAtTheirDesignedPlaces) {
  auto box = NewBox();
  EXPECT_EQ(box->Panel1->Bounds(), (TRect{8, 8, 281, 217}));
  EXPECT_EQ(box->OKButton->Bounds(), (TRect{111, 228, 75, 25}));
  for (const TLabel* label : {box->ProductName, box->Label1}) {
    SCOPED_TRACE(label->Caption());
    EXPECT_EQ(label->Parent(), box->Panel1);
    EXPECT_TRUE(testing_support::TextFitsWidth(*label)) << "sized to its text";
    EXPECT_EQ(testing_support::FontHeight(*label), 12);
  }
  EXPECT_EQ(box->ProductName->Bounds().Left, 17);
  EXPECT_EQ(box->ProductName->Bounds().Top, 8);
  EXPECT_EQ(box->Label1->Bounds().Left, 80);
  EXPECT_EQ(box->Label1->Bounds().Top, 24);
}

TEST_F(AboutBoxTest, OkIsTheDefaultButtonAndEnterEndsTheModalWaitWithOk) {
  auto box = NewBox();
  EXPECT_TRUE(testing_support::IsDefaultButton(*box->OKButton));

  // Enter on a part that is not a button reaches the default button.
  application::Post([&] { PressKey(*box->ProductName, Key::Enter); });
  EXPECT_EQ(box->ShowModal(), mrOk);
  EXPECT_FALSE(box->Visible());
}

TEST_F(AboutBoxTest, ClickingOkEndsTheModalWaitWithOk) {
  auto box = NewBox();
  application::Post([&] { box->OKButton->Click(); });
  EXPECT_EQ(box->ShowModal(), mrOk);
}

TEST_F(AboutBoxTest, EscapeDoesNotCloseItButTheCloseButtonOfTheFrameDoes) {
  auto box = NewBox();
  bool open_after_escape = false;
  application::Post([&] {
    PressKey(*box->OKButton, Key::Escape);
    open_after_escape = box->Visible() && box->ModalResult() == mrNone;
    box->Close();  // what the frame's close button asks for
  });
  EXPECT_EQ(box->ShowModal(), mrCancel);
  EXPECT_TRUE(open_after_escape);
  EXPECT_FALSE(box->Visible());
}

// The frame's centre, within the pixel that halving an odd size loses.
bool CentredOnTheScreen(const TForm& form) {
  const TRect frame = form.Bounds();
  const TPoint centre = testing_support::ScreenCentre();
  return std::abs(frame.Left + frame.Width / 2 - centre.X) <= 1 && std::abs(frame.Top + frame.Height / 2 - centre.Y) <= 1;
}

// The main window builds a new box for every showing; nothing of an earlier
// box, not even where the user dragged it, carries over.
TEST_F(AboutBoxTest, IsCentredOnTheScreenAtEveryShowing) {
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    auto box = NewBox();
    box->Show();
    EXPECT_TRUE(CentredOnTheScreen(*box)) << box->Bounds().Left << "," << box->Bounds().Top;
    EXPECT_EQ(box->Label1->Caption(), "Version 1.97(2005/06/10)");

    testing_support::DragFrameTo(*box, {0, 0});
    box->Hide();
    box->Show();
    EXPECT_TRUE(CentredOnTheScreen(*box)) << box->Bounds().Left << "," << box->Bounds().Top;
    box->Hide();
  }
}

}  // namespace
