// SPDX-License-Identifier: GPL-2.0-or-later
// The rests' rules on a fake clock and event source: which question waits, and for how long.
#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include "platform/core/core_keys.h"
#include "platform/loop/loop_rest.h"

namespace {

using rest::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// A clock that moves only when a rest waits, an event count the test moves, and a record of the
// waits: each one's end as a span from the moment it began.
struct Fake {
  Clock::time_point now = Clock::time_point(microseconds(5'000'300));  // 0.3 ms into millisecond 5000
  uint32_t events = 0;
  bool controller = false;
  std::vector<Clock::duration> waits;
  int pumpPasses = 0;
  // The next pump pass presents; events that came during that present show at the pass after it.
  bool presentDue = false;
  int presents = 0;
  uint32_t comeDuringPresent = 0;
  uint32_t readOffTheConnection = 0;  // in the display library's queue, for the next drain
};
Fake fake;

const rest::Source kFakeSource{
    .now = [] { return fake.now; },
    .waitForInput = [](Clock::time_point until) {
      fake.waits.push_back(until - fake.now);
      if (until > fake.now) fake.now = until;
      return false;  // nothing came
    },
    .eventsSeen = [] { return fake.events; },
    .runPump = [](bool drain) {
      ++fake.pumpPasses;
      if (drain) fake.events += std::exchange(fake.readOffTheConnection, 0u);
      if (std::exchange(fake.presentDue, false)) {
        ++fake.presents;
        fake.readOffTheConnection = std::exchange(fake.comeDuringPresent, 0u);
      }
    },
    .watchesInput = [] { return true; },
    .controllerPlugged = [] { return fake.controller; },
    .presentDue = [] { return Clock::time_point::max(); },
    .presents = [] { return fake.presents; },
};

class RestRules : public testing::Test {
 protected:
  void SetUp() override {
    fake = Fake{};
    rest::UseSource(&kFakeSource);
  }
  void TearDown() override { rest::UseSource(nullptr); }

  // Rests until the loop no longer counts as watching the clock: its first rest clears that.
  void RestOnce() {
    rest::AskKeyState(VK_SPACE);
    rest::AskKeyState(VK_SPACE);
    ASSERT_EQ(fake.waits.size(), 1u);
    fake.waits.clear();
  }
};

TEST_F(RestRules, AQuestionAskedAgainInTheSameMillisecondWaitsForTheNext) {
  rest::AskKeyState(VK_LEFT);
  EXPECT_TRUE(fake.waits.empty());
  rest::AskKeyState(VK_LEFT);
  ASSERT_EQ(fake.waits.size(), 1u);
  EXPECT_EQ(fake.waits[0], microseconds(700));  // to the start of millisecond 5001
  // Another key is another question; and an event in between means something new to see.
  rest::AskKeyState(VK_RIGHT);
  fake.events = 1;
  rest::AskKeyState(VK_LEFT);
  rest::AskMessage();
  rest::AskSoundStatus();
  EXPECT_EQ(fake.waits.size(), 1u);
}

TEST_F(RestRules, TheTickCountRestsOnlyFromItsFourthAskingInAMillisecond) {
  for (int asking = 1; asking <= 3; ++asking) {
    rest::AskTickCount();
    EXPECT_TRUE(fake.waits.empty()) << "asking " << asking;
  }
  rest::AskTickCount();
  ASSERT_EQ(fake.waits.size(), 1u);
  EXPECT_EQ(fake.waits[0], microseconds(700));
}

TEST_F(RestRules, ALoopThatReadsNeitherClockNorSoundWaitsForInputAtMostAQuarterSecond) {
  RestOnce();
  rest::AskMessage();
  rest::AskMessage();
  ASSERT_EQ(fake.waits.size(), 1u);
  EXPECT_EQ(fake.waits[0], milliseconds(250));
}

// A key pressed while the pass before the long wait presents is read off the connection by the
// present, so the connection stays silent: the rest drains it instead of waiting.
TEST_F(RestRules, InputThatCameDuringAPresentEndsTheLongRestAtOnce) {
  RestOnce();
  rest::AskMessage();
  fake.presentDue = true;
  fake.comeDuringPresent = 1;
  rest::AskMessage();
  EXPECT_TRUE(fake.waits.empty());
  EXPECT_EQ(fake.events, 1u);
  // With nothing come meanwhile, the present is followed by the wait.
  fake.presentDue = true;
  rest::AskMessage();
  ASSERT_EQ(fake.waits.size(), 1u);
  EXPECT_EQ(fake.waits[0], milliseconds(250));
}

TEST_F(RestRules, ALoopThatReadsTheClockOrASoundRestsAMillisecond) {
  for (void (*read)() : {rest::AskTickCount, rest::AskSoundStatus}) {
    RestOnce();
    read();
    rest::AskMessage();
    rest::AskMessage();
    ASSERT_EQ(fake.waits.size(), 1u);
    EXPECT_LE(fake.waits[0], milliseconds(1));
    fake.waits.clear();
  }
}

TEST_F(RestRules, WithAControllerPluggedInTheLongRestIsAMillisecond) {
  fake.controller = true;
  RestOnce();
  rest::AskMessage();
  rest::AskMessage();
  ASSERT_EQ(fake.waits.size(), 1u);
  EXPECT_LE(fake.waits[0], milliseconds(1));
}

}  // namespace
