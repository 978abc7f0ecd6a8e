// SPDX-License-Identifier: GPL-2.0-or-later
// The test programs' main: the platform starts as the game's own main starts it, then the tests run.
#include <gtest/gtest.h>

#include "platform/loop/loop_start.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  StartPlatform();
  return RUN_ALL_TESTS();
}
