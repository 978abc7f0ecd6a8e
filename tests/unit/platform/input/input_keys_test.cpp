// SPDX-License-Identifier: GPL-2.0-or-later
// The key state as the game reads it: the key script, short presses, keys held into a new screen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/core_test_mode.h"
#include "platform/core/core_window.h"
#include "platform/input/input_keys.h"
#include "platform/loop/loop_clock.h"

namespace {

TEST(KeyScript, KeysGoDownAndUpAtTheirTimes) {
  testmode::Scope scope({.clockStart = 0, .clockStep = 1});
  testmode::SetKeyScript({{10, VK_LEFT, true}, {20, VK_LEFT, false}});
  EXPECT_FALSE(KeyDown(VK_LEFT));
  while (GetTickCount() < 10) {
  }
  EXPECT_TRUE(KeyDown(VK_LEFT));
  EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(VK_LEFT)) & kKeyHeldBit, kKeyHeldBit);
  while (GetTickCount() < 20) {
  }
  EXPECT_FALSE(KeyDown(VK_LEFT));
  EXPECT_FALSE(KeyDown(0x41));  // a key nobody scripted
}

// Reads of one key at virtual times, against a script of its presses and releases.
struct KeyReads {
  const char* name;
  std::vector<testmode::KeyEvent> script;  // all on VK_SPACE
  uint32_t ignoreAt;                       // IgnoreHeldKeys at this time (0: never)
  std::vector<uint32_t> readAt;            // reads at these times, in order
  std::vector<bool> seen;
};

void PrintTo(const KeyReads& c, std::ostream* out) { *out << c.name; }

class KeyReadTest : public testing::TestWithParam<KeyReads> {};

TEST_P(KeyReadTest, SeesEachPressOnceAndIgnoresKeysHeldAtAScreenChangeUntilReleased) {
  const KeyReads& c = GetParam();
  testmode::Scope scope({.clockStart = 0, .clockStep = 1});
  testmode::SetKeyScript(c.script);
  std::vector<uint32_t> events = c.readAt;
  if (c.ignoreAt != 0) events.push_back(c.ignoreAt);
  std::sort(events.begin(), events.end());
  std::vector<bool> seen;
  for (uint32_t at : events) {
    testmode::AdvanceClock(at - testmode::Now());
    if (at == c.ignoreAt) {
      IgnoreHeldKeys();
    } else {
      seen.push_back(KeyDown(VK_SPACE));
    }
  }
  EXPECT_EQ(seen, c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyReadTest,
    testing::Values(
        KeyReads{"HeldReadsDownAtEveryRead", {{10, VK_SPACE, true}, {50, VK_SPACE, false}}, 0, {20, 30, 40, 60},
                 {true, true, true, false}},
        // A tap of 1 ms between two reads: down once at the next read, then up.
        KeyReads{"TapBetweenTwoReadsReadsDownOnce", {{10, VK_SPACE, true}, {11, VK_SPACE, false}}, 0, {5, 20, 30},
                 {false, true, false}},
        KeyReads{"TwoTapsBetweenTwoReadsReadDownOnce",
                 {{10, VK_SPACE, true}, {11, VK_SPACE, false}, {12, VK_SPACE, true}, {13, VK_SPACE, false}},
                 0,
                 {20, 30},
                 {true, false}},
        KeyReads{"HeldAtAScreenChangeReadsUpUntilReleased", {{10, VK_SPACE, true}, {50, VK_SPACE, false}}, 20,
                 {15, 30, 40, 60}, {true, false, false, false}},
        KeyReads{"PressedAgainAfterTheReleaseReadsDown",
                 {{10, VK_SPACE, true}, {50, VK_SPACE, false}, {70, VK_SPACE, true}, {90, VK_SPACE, false}},
                 20,
                 {30, 60, 80, 100},
                 {false, false, true, false}},
        KeyReads{"ReleasedAndPressedBetweenTwoReadsReadsDown",
                 {{10, VK_SPACE, true}, {50, VK_SPACE, false}, {51, VK_SPACE, true}, {90, VK_SPACE, false}},
                 20,
                 {30, 60},
                 {false, true}},
        // A tap the game never read before the screen changed belongs to the screen before.
        KeyReads{"TapBeforeAScreenChangeIsForgotten", {{10, VK_SPACE, true}, {11, VK_SPACE, false}}, 20, {30},
                 {false}},
        KeyReads{"PressedAfterAScreenChangeReadsDown", {{30, VK_SPACE, true}, {50, VK_SPACE, false}}, 20, {40, 60},
                 {true, false}}),
    [](const testing::TestParamInfo<KeyReads>& info) { return info.param.name; });

TEST(KeyScript, TheCloseRequestHoldsEscapeThroughAScreenChange) {
  testmode::Scope scope;
  RequestClose();
  IgnoreHeldKeys();
  EXPECT_TRUE(KeyDown(VK_ESCAPE));
  EXPECT_TRUE(KeyDown(VK_ESCAPE));
}

}  // namespace
