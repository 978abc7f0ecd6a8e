// SPDX-License-Identifier: GPL-2.0-or-later
// The menu's mouse: setting it up step by step, polling it, and how any failure turns it off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/mouse.h"
#include "unit/logged_fixture.h"
#include "platform/input/input_keys.h"
#include "platform/input/input_mouse_headless.h"
#include "platform/core/core_events.h"
#include "platform/core/core_test_mode.h"

namespace {

using mousetest::MouseEvent;
using mousetest::Step;

const std::vector<std::string> kAllSetUpLines = {"Directinput device created...", "Cooperation level set..",
                                                 "Data format set..", "Mouse acquired..:"};

// The input object as start-up creates it; the device is left to each test.
class MouseTest : public LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    testmode::Install();
    ResetMouseGlobals();
  }
  void TearDown() override {
    // A mouse turned off by a failure keeps its objects (the program leaves them to the process end).
    if (MouseDevice) MouseDevice->Release();
    if (DirectInputObject) DirectInputObject->Release();
    ResetMouseGlobals();
    testmode::Remove();
    LoggedTest::TearDown();
  }
  void CreateInput() {
    ASSERT_EQ(DirectInputCreate(nullptr, DIRECTINPUT_VERSION_5, &DirectInputObject, nullptr), DI_OK);
  }
  // A working mouse, its set-up lines already written.
  void StartMouse() {
    CreateInput();
    CreateMouse();
    ASSERT_TRUE(MouseEnabled);
    mark_ = Mark();
  }
  // Lets the script's events that are due by `time` reach the device.
  static void RunClockTo(uint32_t time) {
    while (testmode::Now() < time) testmode::AdvanceClock(1);
  }
  std::vector<std::string> NewLines() const { return LinesSince(mark_); }

  size_t mark_ = 0;
};

struct FailingSetUpStep {
  const char* name;
  Step step;
  size_t linesBefore;  // success lines written before the failing step
  const char* errorLine;
};

void PrintTo(const FailingSetUpStep& c, std::ostream* out) { *out << c.name; }

class MouseSetUpFailureTest : public MouseTest, public testing::WithParamInterface<FailingSetUpStep> {};

TEST_P(MouseSetUpFailureTest, LogsItsErrorTurnsTheMouseOffAndSkipsTheLaterSteps) {
  const FailingSetUpStep& c = GetParam();
  CreateInput();
  mousetest::FailStep(c.step);
  CreateMouse();
  EXPECT_FALSE(MouseEnabled);
  std::vector<std::string> expected(kAllSetUpLines.begin(), kAllSetUpLines.begin() + static_cast<long>(c.linesBefore));
  expected.push_back(c.errorLine);
  EXPECT_EQ(LinesAfterBanner(), expected);

  // Off for good: polling reads nothing and logs nothing, and release gives nothing back.
  const size_t mark = Mark();
  PollMouse();
  ReleaseMouse();
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{});
  EXPECT_NE(DirectInputObject, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseSetUpFailureTest,
    testing::Values(
        FailingSetUpStep{"CreateDevice", Step::CreateDevice, 0, "Error creating a direct input mouse device!"},
        FailingSetUpStep{"CooperativeLevel", Step::CooperativeLevel, 1,
                         "Error setting cooperation level on direct input mouse device"},
        FailingSetUpStep{"DataFormat", Step::DataFormat, 2, "Error setting data format fot direct input mouse device!"},
        FailingSetUpStep{"Acquire", Step::Acquire, 3, "Error acquiering the D-input mouse device!"}),
    [](const testing::TestParamInfo<FailingSetUpStep>& info) { return info.param.name; });

TEST_F(MouseTest, SetUpLogsEveryStepAndLeavesTheMouseOn) {
  MouseEnabled = false;  // CreateMouse switches it on itself
  CreateInput();
  CreateMouse();
  EXPECT_TRUE(MouseEnabled);
  EXPECT_EQ(LinesAfterBanner(), kAllSetUpLines);
  ReleaseMouse();
  EXPECT_EQ(MouseDevice, nullptr);
  EXPECT_EQ(DirectInputObject, nullptr);
}

TEST_F(MouseTest, FailedReadTurnsTheMouseOffAndKeepsTheLastGoodButtonAndWheel) {
  StartMouse();
  const uint32_t t = testmode::Now();
  mousetest::SetMouseScript({{t + 1, 3, 4, 2, 0, true}, {t + 20, 50, 50, -1, 0, false}});
  RunClockTo(t + 2);
  PollMouse();
  ASSERT_TRUE(MouseLeftDown);
  ASSERT_TRUE(MouseWheelMoved);
  RunClockTo(t + 30);  // the button goes up and the wheel turns again, but nobody reads it
  mousetest::FailStep(Step::Read);
  PollMouse();
  EXPECT_FALSE(MouseEnabled);
  EXPECT_TRUE(MouseLeftDown);
  EXPECT_TRUE(MouseWheelMoved);
  EXPECT_EQ(MouseState.lX, 3);
  EXPECT_EQ(MouseState.lY, 4);
  EXPECT_EQ(NewLines(), std::vector<std::string>{"Error polling the D-input mouse device!"});
  // Later polls read nothing and log nothing more; the flags stand until someone clears them.
  PollMouse();
  EXPECT_TRUE(MouseLeftDown);
  EXPECT_EQ(NewLines().size(), 1u);
}

TEST_F(MouseTest, ReadGivesTheWholeMovementSinceThePreviousRead) {
  StartMouse();
  const uint32_t t = testmode::Now();
  mousetest::SetMouseScript({{t + 1, 5, -2}, {t + 3000, 7, -9}, {t + 9000, -20, 1}});
  RunClockTo(t + 10000);
  PollMouse();
  EXPECT_EQ(MouseState.lX, -8);
  EXPECT_EQ(MouseState.lY, -10);
  PollMouse();  // nothing since
  EXPECT_EQ(MouseState.lX, 0);
  EXPECT_EQ(MouseState.lY, 0);
}

TEST_F(MouseTest, MovementBeyondWhatAReadHoldsArrivesOverTheNextReads) {
  StartMouse();
  const uint32_t t = testmode::Now();
  mousetest::SetMouseScript({{t + 1, INT32_MAX, INT32_MIN}, {t + 2, INT32_MAX, INT32_MIN}});
  RunClockTo(t + 5);
  std::vector<int32_t> reads;
  for (int i = 0; i < 3; ++i) {
    PollMouse();
    reads.push_back(MouseState.lX);
    reads.push_back(MouseState.lY);
  }
  EXPECT_EQ(reads, (std::vector<int32_t>{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, 0, 0}));
}

TEST_F(MouseTest, MovementBeforeTheDeviceIsAcquiredDoesNotCount) {
  CreateInput();
  const uint32_t t = testmode::Now();
  mousetest::SetMouseScript({{t + 1, 40, 40}});
  RunClockTo(t + 5);
  CreateMouse();
  PollMouse();
  EXPECT_EQ(MouseState.lX, 0);
  EXPECT_EQ(MouseState.lY, 0);
}

class MouseWheelTest : public MouseTest, public testing::WithParamInterface<bool> {};

TEST_P(MouseWheelTest, WheelMovedFollowsEachReadAndIsNeverSetWithoutAWheel) {
  const bool withWheel = GetParam();
  if (!withWheel) mousetest::RemoveWheel();
  StartMouse();
  const uint32_t t = testmode::Now();
  mousetest::SetMouseScript({{t + 1, 2, 0, 1}, {t + 10, 0, 3, 0, 0, true}, {t + 20, 0, 0, -1, 0, false}});
  std::vector<bool> wheel, left;
  int32_t moved = 0;
  for (const uint32_t at : {t + 5, t + 15, t + 25, t + 35}) {
    RunClockTo(at);
    PollMouse();
    wheel.push_back(MouseWheelMoved);
    left.push_back(MouseLeftDown);
    moved += MouseState.lX + MouseState.lY;
  }
  EXPECT_TRUE(MouseEnabled);
  EXPECT_EQ(wheel, withWheel ? (std::vector<bool>{true, false, true, false}) : std::vector<bool>(4, false));
  // Movement and the button work either way.
  EXPECT_EQ(left, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(moved, 5);
}

INSTANTIATE_TEST_SUITE_P(Mouse, MouseWheelTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return info.param ? "WithWheel" : "WithoutWheel";
});

// The left button as the screens read it: a click shorter than the gap between two reads still
// reads down once, and a button held when a screen begins reads up until it has been released.
struct ButtonReads {
  const char* name;
  std::vector<MouseEvent> script;
  uint32_t ignoreAt;  // IgnoreHeldKeys at this time (0: never)
  std::vector<uint32_t> readAt;
  std::vector<bool> seen;
};

void PrintTo(const ButtonReads& c, std::ostream* out) { *out << c.name; }

class MouseButtonReadTest : public MouseTest, public testing::WithParamInterface<ButtonReads> {};

TEST_P(MouseButtonReadTest, SeesEachClickOnceAndIgnoresAButtonHeldAtAScreenChange) {
  const ButtonReads& c = GetParam();
  StartMouse();
  const uint32_t start = testmode::Now();
  std::vector<MouseEvent> script = c.script;
  for (MouseEvent& event : script) event.time += start;
  mousetest::SetMouseScript(script);
  std::vector<uint32_t> events = c.readAt;
  if (c.ignoreAt != 0) events.push_back(c.ignoreAt);
  std::sort(events.begin(), events.end());
  std::vector<bool> seen;
  for (uint32_t at : events) {
    RunClockTo(start + at);
    if (at == c.ignoreAt) {
      IgnoreHeldKeys();
    } else {
      PollMouse();
      seen.push_back(MouseLeftDown);
    }
  }
  EXPECT_EQ(seen, c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseButtonReadTest,
    testing::Values(ButtonReads{"ClickBetweenTwoReadsReadsDownOnce",
                                {{10, 0, 0, 0, 0, true}, {11, 0, 0, 0, 0, false}},
                                0,
                                {5, 20, 30},
                                {false, true, false}},
                    ButtonReads{"HeldAtAScreenChangeReadsUpUntilReleased",
                                {{10, 0, 0, 0, 0, true}, {50, 0, 0, 0, 0, false}},
                                20,
                                {15, 30, 60},
                                {true, false, false}},
                    ButtonReads{"ClickedAgainAfterTheReleaseReadsDown",
                                {{10, 0, 0, 0, 0, true}, {50, 0, 0, 0, 0, false}, {70, 0, 0, 0, 0, true}},
                                20,
                                {30, 80},
                                {false, true}}),
    [](const testing::TestParamInfo<ButtonReads>& info) { return info.param.name; });

// The pointer's own place over the window, as the pump hands SDL's events to the mouse.
void PointerEvent(Uint32 type, int x = 0, int y = 0, Uint8 windowEvent = 0) {
  SDL_Event event{};
  event.type = type;
  event.motion.x = x;
  event.motion.y = y;
  event.window.event = windowEvent;
  for (events::EventListener listener : events::EventListeners()) listener(event);
}

struct Movement {
  int32_t x, y;
  bool operator==(const Movement&) const = default;
};
void PrintTo(const Movement& m, std::ostream* out) { *out << "(" << m.x << ", " << m.y << ")"; }

Movement ReadMovement() {
  PollMouse();
  return {MouseState.lX, MouseState.lY};
}

// Each read takes the game's cursor to the pointer: after the pointer left the window and came
// back elsewhere, at the cursor's edges, and after the game moved the cursor itself.
TEST_F(MouseTest, TheMovementTakesTheGamesCursorToWhereThePointerIs) {
  CursorX = 320;
  CursorY = 240;
  StartMouse();  // the game's cursor area: 0..623 by 0..463 (a 17-pixel cursor)
  PointerEvent(SDL_MOUSEMOTION, 100, 50);
  EXPECT_EQ(ReadMovement(), (Movement{-220, -190})) << "the first sight of the pointer";
  PointerEvent(SDL_WINDOWEVENT, 0, 0, SDL_WINDOWEVENT_LEAVE);
  PointerEvent(SDL_WINDOWEVENT, 0, 0, SDL_WINDOWEVENT_ENTER);
  PointerEvent(SDL_MOUSEMOTION, 500, 400);
  EXPECT_EQ(ReadMovement(), (Movement{400, 350})) << "back in the window elsewhere";
  PointerEvent(SDL_MOUSEMOTION, 639, 479);
  EXPECT_EQ(ReadMovement(), (Movement{123, 63})) << "as far as the cursor's area reaches";
  PointerEvent(SDL_MOUSEMOTION, 600, 440);
  EXPECT_EQ(ReadMovement(), (Movement{-23, -23})) << "back from the edge, on the pointer";
  SetCursorPos(600, 200);  // a key put the cursor on an entry's row
  EXPECT_EQ(ReadMovement(), (Movement{0, 0})) << "the cursor stays where the game put it";
  PointerEvent(SDL_MOUSEMOTION, 610, 205);
  EXPECT_EQ(ReadMovement(), (Movement{10, 5}));
}

}  // namespace
