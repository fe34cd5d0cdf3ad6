#pragma once

// Whether a control stands at the place its form description gives it. A
// label may be taller than its place where the system's stand-in for the
// designed font is taller (it grows downward so that no text is cut; the
// Win32 labels do so); everything else is exact.

#include "platform/forms/controls.h"

#include <gtest/gtest.h>

namespace testing_support {

inline ::testing::AssertionResult StandsAtDesignedPlace(const TControl& control, const TRect& designed) {
  const TRect bounds = control.Bounds();
  const bool label = dynamic_cast<const TLabel*>(&control) != nullptr;
  const bool same = bounds.Left == designed.Left && bounds.Top == designed.Top && bounds.Width == designed.Width &&
                    (label ? bounds.Height >= designed.Height : bounds.Height == designed.Height);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at " << bounds.Left << "," << bounds.Top << " " << bounds.Width << "x"
                                       << bounds.Height << ", designed " << designed.Left << "," << designed.Top
                                       << " " << designed.Width << "x" << designed.Height;
}

}  // namespace testing_support
