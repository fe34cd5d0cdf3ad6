#include "platform/forms/application.h"

#include <gtest/gtest.h>

// The components need the application's start (window classes, Winsock)
// before any form is made.
int main(int argc, char** argv) {
  application::TApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
