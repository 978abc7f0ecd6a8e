// SPDX-License-Identifier: GPL-2.0-or-later
// The core's generator sequence and the test back end's virtual clock.
#include <gtest/gtest.h>

#include "platform/core/core_rand.h"
#include "platform/core/core_test_mode.h"
#include "platform/loop/loop_clock.h"

namespace {

TEST(Rand, GivesTheOriginalRuntimeSequenceFromAFreshStart) {
  testmode::Scope scope;  // resets the generator
  // The order matters as well as the values: a single extra draw before the loop would shift them
  // all.
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) EXPECT_EQ(Rand(), value);
}

// A query returns the time before adding the step: 1000, then 1005, leaving 1010, and the advance
// makes it 1110.
TEST(VirtualClock, AdvancesByItsStepAtEachQuery) {
  testmode::Scope scope({.clockStart = 1000, .clockStep = 5});
  EXPECT_EQ(GetTickCount(), 1000u);
  EXPECT_EQ(GetTickCount(), 1005u);
  testmode::AdvanceClock(100);
  EXPECT_EQ(testmode::Now(), 1110u);
}

TEST(VirtualClock, WrapsWithUnsignedDifferences) {
  testmode::Scope scope({.clockStart = 0xFFFFFFFEu, .clockStep = 1});
  const uint32_t first = GetTickCount();
  GetTickCount();
  GetTickCount();
  // The queries give 0xFFFFFFFE, 0xFFFFFFFF, 0 and 1, and 1 - 0xFFFFFFFE is 3 in 32 bits.
  EXPECT_EQ(GetTickCount() - first, 3u);
}

}  // namespace
