// SPDX-License-Identifier: GPL-2.0-or-later
// The player's host services: the test back end's player is "player", and today is a calendar day.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/core_player.h"
#include "platform/core/core_test_mode.h"

namespace {

TEST(HostPlayer, TestPlayerIsPlayerAndTodayIsADate) {
  testmode::Scope scope;
  EXPECT_EQ(PlayerLoginName(), "player");
  const std::string today = TodayDate();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[4], '-');
  EXPECT_EQ(today[7], '-');
}

}  // namespace
