// The call list's pop-up menu request: which list line it is for, from a
// right click, the menu key and Shift+F10, with long lines wrapped over
// several rows of the control.

#include "platform/forms/form.h"
#include "platform/forms/memo.h"
#include "support/form_driver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::MenuKey;

struct Request {
  std::optional<std::size_t> line;
  TPoint at;
};

class MemoContextMenu : public ::testing::Test {
 protected:
  MemoContextMenu() : memo_(new TMemo(&host_)) {
    host_.SetBounds(100, 100, 260, 300);
    memo_->SetAlign(TAlign::Client);
    memo_->SetReadOnly(true);
    memo_->OnContextMenu = [this](std::optional<std::size_t> line, TPoint at) { requests_.push_back({line, at}); };
    // Line 1 is long enough to wrap over several rows of the narrow window.
    std::string text = "2005/06/10 14:03:27 0311112222\r\n";
    // 20 characters of time stamp and 120 of x make 140, so that character 130, clicked below, is
    // well past the first row.
    text += "2005/06/10 14:03:28 " + std::string(120, 'x') + "\r\n";
    text += "2005/06/10 14:03:29 0322223333\r\n";
    text += "2005/06/10 14:03:30 0333334444\r\n";
    memo_->Lines().SetText(text);
    host_.Show();
  }

  // Takes the request out, so that a loop can call it once for each click or key. An empty result
  // may mean a request without a line or a wrong number of requests; in the second case the EXPECT
  // has already failed the test.
  std::optional<std::size_t> LineOfTheOnlyRequest() {
    EXPECT_EQ(requests_.size(), 1u);
    if (requests_.size() != 1) return std::nullopt;
    const Request request = requests_.front();
    requests_.clear();
    return request.line;
  }

  // Declared before memo_, whose initializer needs the finished form.
  TForm host_{TBorderStyle::SizeableNoIcons};
  TMemo* memo_;
  std::vector<Request> requests_;
};

TEST_F(MemoContextMenu, RightClickGivesTheListLineUnderThePointer) {
  // If nothing wrapped, rows and list lines would have the same numbers and the clicks below could
  // not tell them apart.
  ASSERT_GE(testing_support::RowsOfListLine(*memo_, 1), 2) << "the long line wraps";
  struct Click {
    std::size_t line;
    std::size_t column;
  };
  for (const Click click : {Click{0, 0}, Click{0, 25}, Click{1, 0}, Click{1, 130}, Click{2, 3}, Click{3, 20}}) {
    SCOPED_TRACE("line " + std::to_string(click.line) + ", character " + std::to_string(click.column));
    testing_support::RightClickListLine(*memo_, click.line, click.column);
    EXPECT_EQ(LineOfTheOnlyRequest(), click.line);
  }
}

TEST_F(MemoContextMenu, RightClickBelowTheLastLineGivesNone) {
  testing_support::RightClickBelowTheLastLine(*memo_);
  EXPECT_EQ(LineOfTheOnlyRequest(), std::nullopt);
}

TEST_F(MemoContextMenu, RightClickOnAnEmptyListGivesNone) {
  memo_->Lines().Clear();
  testing_support::RightClickBelowTheLastLine(*memo_);
  EXPECT_EQ(LineOfTheOnlyRequest(), std::nullopt);
}

TEST_F(MemoContextMenu, MenuKeyAndShiftF10GiveTheCaretsLine) {
  for (const MenuKey key : {MenuKey::kMenuKey, MenuKey::kShiftF10}) {
    for (const std::size_t line : {std::size_t{0}, std::size_t{2}, std::size_t{3}}) {
      SCOPED_TRACE((key == MenuKey::kMenuKey ? "menu key, line " : "Shift+F10, line ") + std::to_string(line));
      testing_support::PutCaretOnListLine(*memo_, line);
      testing_support::PressMenuKey(*memo_, key);
      EXPECT_EQ(LineOfTheOnlyRequest(), line);
    }
  }
}

TEST_F(MemoContextMenu, TheMenuOpensWhereThePointerIs) {
  testing_support::RightClickListLine(*memo_, 2, 3);
  // Stops the test here if the count is wrong, since the checks below read the first request.
  ASSERT_EQ(requests_.size(), 1u);
  const TRect frame = host_.Bounds();
  // Inside the window, below the first line.
  EXPECT_GT(requests_[0].at.X, frame.Left);
  EXPECT_LT(requests_[0].at.X, frame.Left + frame.Width);
  EXPECT_GT(requests_[0].at.Y, frame.Top);
  EXPECT_LT(requests_[0].at.Y, frame.Top + frame.Height);
}

}  // namespace
