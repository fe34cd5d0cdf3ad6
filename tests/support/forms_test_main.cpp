#include "platform/forms/application.h"
#include "support/form_driver.h"

#include <gtest/gtest.h>

// Test programs of forms and components: the application started as a
// program starts it (the toolkit, and on Windows Winsock), then the tests.
int main(int argc, char** argv) {
  testing_support::PrepareTestDisplay();
  application::TApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
