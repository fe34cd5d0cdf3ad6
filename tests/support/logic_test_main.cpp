#include "support/child_process.h"

#include <gtest/gtest.h>

// The test programs of the logic need no toolkit: GoogleTest alone, or a
// role of the program run as a helper process by one of its tests.
int main(int argc, char** argv) {
  if (std::optional<int> child = testing_support::RunChildRole(argc, argv)) return *child;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
