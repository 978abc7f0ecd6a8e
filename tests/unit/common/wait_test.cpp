// SPDX-License-Identifier: GPL-2.0-or-later
// The busy-wait delay on the tick count (common/wait) and the fatal error box (common/error_box).
#include "common/error_box.h"
#include "common/wait.h"

#include <gtest/gtest.h>

#include "app/globals.h"
#include "platform/loop/loop_clock.h"
#include "platform/core/core_test_mode.h"

namespace {

struct DelayCase {
  const char* name;
  uint32_t clockStart;
  uint32_t milliseconds;
};

class DelayTest : public ::testing::TestWithParam<DelayCase> {};

// The virtual clock advances one millisecond per reading, so the wait ends as soon as the count has
// moved on by the delay: no sooner, and without sleeping through real time.
TEST_P(DelayTest, EndsOnceTheTickCountHasMovedOnByTheDelay) {
  testmode::Scope scope({.clockStart = GetParam().clockStart, .clockStep = 1});
  Delay(GetParam().milliseconds);
  const uint32_t elapsed = testmode::Now() - GetParam().clockStart;
  EXPECT_GE(elapsed, GetParam().milliseconds);
  EXPECT_LE(elapsed, GetParam().milliseconds + 2);
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayTest,
                         ::testing::Values(DelayCase{"HalfASecond", 100000, 500}, DelayCase{"Zero", 100000, 0},
                                           DelayCase{"AcrossTheWrap", 0xFFFFFF00u, 500}),
                         [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

struct ErrorBoxCase {
  const char* name;
  const char* text;  // null: the text as it is at load
  const char* shown;
};

class ErrorBoxTest : public ::testing::TestWithParam<ErrorBoxCase> {};

TEST_P(ErrorBoxTest, ShowsTheErrorTextOnce) {
  testmode::Scope scope;
  ResetAppGlobals();
  if (GetParam().text != nullptr) ErrorText = GetParam().text;
  ShowErrorBox();
  ASSERT_EQ(testmode::MessageBoxes().size(), 1u);
  EXPECT_EQ(testmode::MessageBoxes()[0], GetParam().shown);
  ResetAppGlobals();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ErrorBoxTest,
    ::testing::Values(ErrorBoxCase{"AStartUpFailure", "Could not show initial graphic. Aborting..",
                                   "Could not show initial graphic. Aborting.."},
                      ErrorBoxCase{"AtLoadTheTextIsEmpty", nullptr, ""}),
    [](const ::testing::TestParamInfo<ErrorBoxCase>& info) { return std::string(info.param.name); });

}  // namespace
