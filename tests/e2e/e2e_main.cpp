// The end-to-end test program: the application as the forms' tests start
// it, a role of the program when the command line names one, and after
// every test the check that nothing it started still runs. A program left
// running fails the run and is killed: it would hold a port, a display or a
// single-instance guard for the tests after it.

#include "children_left.h"

#include "platform/forms/application.h"
#include "support/child_process.h"
#include "support/form_driver.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

class ChildrenLeftCheck : public ::testing::EmptyTestEventListener {
 public:
  bool Found() const { return found_; }

 private:
  void OnTestEnd(const ::testing::TestInfo& test) override {
    for (const std::string& child : e2e::EndChildrenLeft()) {
      std::cerr << "FAILED: " << test.test_suite_name() << "." << test.name() << " left " << child
                << " running; it was killed" << std::endl;
      found_ = true;
    }
  }

  bool found_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  e2e::AdoptOrphans();
  testing_support::PrepareTestDisplay();
  application::TApplication app(argc, argv);
  if (std::optional<int> child = testing_support::RunChildRole(argc, argv)) return *child;
  ::testing::InitGoogleTest(&argc, argv);
  auto* check = new ChildrenLeftCheck;  // the listeners own it
  ::testing::UnitTest::GetInstance()->listeners().Append(check);
  const int result = RUN_ALL_TESTS();
  return check->Found() ? 1 : result;
}
