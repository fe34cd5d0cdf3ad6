#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs with a QApplication so that widget tests and logic
// tests can share one binary layout. Without a display we fall back to the
// offscreen platform, so the tests run the same on a desktop and in CI.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
