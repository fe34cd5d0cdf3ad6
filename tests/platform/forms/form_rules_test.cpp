// The rules every form follows, with the toolkit of the build: what a close
// request and the end of the session become, and what Enter and Escape press.

#include "platform/forms/form.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

struct CloseCase {
  const char* name;
  // No value and TCloseAction::None differ: the first installs no handler and the form closes by
  // default, the second is a handler that turns the close down.
  std::optional<TCloseAction> action;  // what OnClose makes of it; none: no OnClose
  bool main_form;
  bool visible_after;
  bool minimized_after;
  int end_requests;
  friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

// Counts the requests to end the program instead of ending a message loop.
template <class Case>
class EndCounting : public ::testing::TestWithParam<Case> {
 protected:
  // The terminator is shared by the whole program and captures `this`, so it must not outlive the
  // fixture; the destructor takes it out.
  EndCounting() {
    application::SetTerminator([this](int exit_code) {
      ++end_requests_;
      last_exit_code_ = exit_code;
    });
  }
  // Runs after the test body, whose forms on the stack are gone by then, so the pointer to the
  // main form has to be dropped as well.
  ~EndCounting() override {
    application::SetMainForm(nullptr);
    application::SetTerminator(nullptr);
  }
  int end_requests_ = 0;
  // Starts at -1 so that a later 0 can only have come from the terminator.
  int last_exit_code_ = -1;
};

class CloseRequest : public EndCounting<CloseCase> {};

TEST_P(CloseRequest, BecomesWhatOnCloseMakesOfIt) {
  const CloseCase& c = GetParam();
  TForm form(TBorderStyle::SizeableNoIcons);
  if (c.main_form) application::SetMainForm(&form);
  int seen = 0;
  if (c.action) {
    form.OnClose = [&](TCloseAction& action) {
      ++seen;
      // Free comes in for any form, main or not; the handler changes the outcome by writing to the
      // reference.
      EXPECT_EQ(action, TCloseAction::Free);  // what comes in
      action = *c.action;
    };
  }
  form.Show();

  form.Close();

  EXPECT_EQ(seen, c.action ? 1 : 0);
  // The form is still asked after a Free: it lives on the stack, and closing hides it without
  // deleting it.
  EXPECT_EQ(form.Visible(), c.visible_after);
  EXPECT_EQ(form.IsMinimized(), c.minimized_after);
  EXPECT_EQ(end_requests_, c.end_requests);
  if (c.end_requests > 0) {
    EXPECT_EQ(last_exit_code_, 0);
  }
}

// Without a handler the action stays Free, so those rows match the Free rows: the main form is
// hidden and asks once for the end, another form is just hidden. Minimize leaves the form both
// visible and minimised.
INSTANTIATE_TEST_SUITE_P(
    Actions, CloseRequest,
    ::testing::Values(CloseCase{"WithoutHandlerAFormIsHidden", std::nullopt, false, false, false, 0},
                      CloseCase{"WithoutHandlerTheMainFormEndsTheProgram", std::nullopt, true, false, false, 1},
                      CloseCase{"NoneLeavesTheMainFormAsItIs", TCloseAction::None, true, true, false, 0},
                      CloseCase{"HideHidesTheMainFormAndEndsNothing", TCloseAction::Hide, true, false, false, 0},
                      CloseCase{"MinimizeMinimisesTheMainFormAndEndsNothing", TCloseAction::Minimize, true, true,
                                true, 0},
                      CloseCase{"FreeEndsTheProgramFromTheMainForm", TCloseAction::Free, true, false, false, 1},
                      CloseCase{"FreeHidesAnotherForm", TCloseAction::Free, false, false, false, 0}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// The end of the session, as the message map of a form that keeps nothing
// sees it: every form lets it end, and the main form ends the program once
// it does end.
struct SessionCase {
  const char* name;
  unsigned msg;
  // For kEndSession, 1 says that the session really ends and 0 that the end was called off.
  std::intptr_t wparam;
  bool main_form;
  std::intptr_t result;
  int end_requests;
  friend void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }
};

class EndOfTheSession : public EndCounting<SessionCase> {};

TEST_P(EndOfTheSession, IsLetThroughAndEndsTheProgramFromTheMainForm) {
  const SessionCase& c = GetParam();
  TForm owner(TBorderStyle::SizeableNoIcons);
  TForm box(TBorderStyle::Dialog, &owner);
  TForm& form = c.main_form ? owner : box;
  // The owner is the main form in every case, so with `main_form` false the message goes to a box
  // that is not the main form.
  application::SetMainForm(&owner);
  TMessage message{c.msg, c.wparam, 0, {}, 0};

  form.Dispatch(message);

  EXPECT_EQ(message.Result, c.result);
  EXPECT_EQ(end_requests_, c.end_requests);
  if (c.end_requests > 0) {
    EXPECT_EQ(last_exit_code_, 0);
  }
}

// The query comes first and is answered with 1, which agrees, but it asks for no end of the
// program yet. The end follows with wparam 1: sent to the owner it gives one request, sent to the
// box none.
INSTANTIATE_TEST_SUITE_P(
    Messages, EndOfTheSession,
    ::testing::Values(
        SessionCase{"QueryIsAgreedByTheMainForm", wm::kQueryEndSession, 0, true, 1, 0},
        SessionCase{"QueryIsAgreedByABoxOverIt", wm::kQueryEndSession, 0, false, 1, 0},
        SessionCase{"EndEndsTheProgramFromTheMainForm", wm::kEndSession, 1, true, 0, 1},
        SessionCase{"EndLeavesTheProgramToTheMainForm", wm::kEndSession, 1, false, 0, 0},
        SessionCase{"CalledOffEndEndsNothing", wm::kEndSession, 0, true, 0, 0},
        SessionCase{"TrayMessageMeansNothingToAPlainForm", wm::kTrayIcon, 100, true, 0, 0}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

TEST(CloseRequestOfAModalForm, EndsItsShowingAsACancel) {
  TForm owner(TBorderStyle::SizeableNoIcons);
  TForm box(TBorderStyle::Dialog, &owner);
  // Posted before ShowModal, which does not return until the form is done, so that its message
  // loop makes the call. A direct Close here would come before the showing began.
  application::Post([&] { box.Close(); });
  EXPECT_EQ(box.ShowModal(), mrCancel);
  EXPECT_FALSE(box.Visible());
}

TEST(CloseRequestOfAModalForm, KeepsAResultSetBefore) {
  TForm owner(TBorderStyle::SizeableNoIcons);
  TForm box(TBorderStyle::Dialog, &owner);
  // The handler leaves the action at Free but sets a result first; the close must then keep mrOk
  // and not put mrCancel over it.
  box.OnClose = [&](TCloseAction&) { box.SetModalResult(mrOk); };
  application::Post([&] { box.Close(); });
  EXPECT_EQ(box.ShowModal(), mrOk);
}

// The exception does not leave Close. It becomes a box, and the action keeps the Free it came in
// with, so the form is hidden.
TEST(CloseRequestHandler, ThatFailsIsReportedAndTheFormClosesAsAsked) {
  BoxRecorder recorder;
  TForm form(TBorderStyle::SizeableNoIcons);
  form.OnClose = [](TCloseAction&) { throw std::runtime_error("close failed"); };
  form.Show();
  form.Close();
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].text, "close failed.");
  EXPECT_FALSE(form.Visible());
}

class FormKeys : public ::testing::Test {
 protected:
  // The buttons take the address of form_, so form_ has to stay declared before them: members are
  // built in the order of their declaration.
  FormKeys() : form_(TBorderStyle::Dialog), first_(new TButton(&form_, "first")), second_(new TButton(&form_, "second")) {
    first_->OnClick = [this] { ++first_clicks_; };
    second_->OnClick = [this] { ++second_clicks_; };
  }
  TForm form_;
  TButton* first_;
  TButton* second_;
  int first_clicks_ = 0;
  int second_clicks_ = 0;
};

// The counts add up over the steps, so an unchanged count means that the press did nothing.
TEST_F(FormKeys, EnterPressesTheDefaultButtonOnly) {
  form_.EnterPressed();
  EXPECT_EQ(first_clicks_ + second_clicks_, 0) << "no default button yet";

  form_.SetDefaultButton(first_);
  form_.EnterPressed();
  EXPECT_EQ(first_clicks_, 1);

  form_.SetDefaultButton(second_);
  form_.EnterPressed();
  EXPECT_EQ(first_clicks_, 1);
  EXPECT_EQ(second_clicks_, 1);

  second_->SetEnabled(false);
  form_.EnterPressed();
  EXPECT_EQ(second_clicks_, 1) << "a disabled button takes no press";

  form_.SetDefaultButton(nullptr);
  // Enabled again so that the missing click can only be due to the missing default button. The sum
  // stays 2, one click from each button.
  second_->SetEnabled(true);
  form_.EnterPressed();
  EXPECT_EQ(first_clicks_ + second_clicks_, 2);
}

// The button has no OnClick; its modal result alone ends the showing. The press is posted so that
// it arrives while the box is modal.
TEST_F(FormKeys, EnterOnAModalFormEndsItWithTheDefaultButtonsResult) {
  TForm owner(TBorderStyle::SizeableNoIcons);
  TForm box(TBorderStyle::Dialog, &owner);
  auto* ok = new TButton(&box, "OK");
  ok->SetModalResult(mrOk);
  box.SetDefaultButton(ok);
  application::Post([&] { box.EnterPressed(); });
  EXPECT_EQ(box.ShowModal(), mrOk);
}

TEST_F(FormKeys, EscapePressesNothingAndTheFormStays) {
  // With a default button set, an Escape that pressed it as Enter does would show in the counts.
  form_.SetDefaultButton(first_);
  form_.Show();
  form_.EscapePressed();
  EXPECT_EQ(first_clicks_ + second_clicks_, 0);
  EXPECT_TRUE(form_.Visible());
  EXPECT_EQ(form_.ModalResult(), mrNone);
}

}  // namespace
