// SPDX-License-Identifier: GPL-2.0-or-later
// Game controllers in the test back end: each button and stick direction holds its key, a controller
// plugged in mid-way works at once, and one pulled out lets go of what it held; and the real back
// end on SDL's virtual controller.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/input/input_gamepad.h"
#include "platform/input/input_gamepad_headless.h"
#include "platform/input/input_keys.h"
#include "platform/loop/loop_clock.h"
#include "platform/core/core_test_mode.h"
#include "platform/core/core_window.h"

namespace {

using gamepadtest::PadAxis;
using gamepadtest::PadButton;

// Drives controllers and checks which keys then read as down. The parameterised and plain tests
// run inside a testmode::Scope and feed buttons, stick tilts and plug events through the
// gamepadtest helpers; the GamepadReal tests attach an SDL virtual joystick and wait for the pump
// to carry its state through. Both compare against HeldKeys, which lists every held key of a fixed
// set, so an extra key fails a test just as a missing one does.
constexpr int kPad = 7;
constexpr int kGameKeys[] = {VK_ESCAPE, VK_RETURN, VK_SPACE, VK_CONTROL, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};

// The keys held now, as a string of their names in a fixed order (for readable failures).
std::string HeldKeys() {
  // Runs parallel to kGameKeys: entry i names key i. A key added there needs its name at the same
  // place here, or the loop below reads past the end of this array.
  constexpr const char* kNames[] = {"Escape", "Enter", "Space", "Ctrl", "Left", "Up", "Right", "Down"};
  std::string held;
  for (size_t i = 0; i < std::size(kGameKeys); ++i) {
    if (KeyDown(kGameKeys[i])) held += held.empty() ? kNames[i] : std::string(" ") + kNames[i];
  }
  return held;
}

// The keys field is the whole string HeldKeys must return while the button is down, so an empty
// one means the button holds none of the listed keys.
struct ButtonCase {
  PadButton button;
  const char* keys;
};

class GamepadButtonTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(GamepadButtonTest, HoldsItsKeyWhileDown) {
  testmode::Scope scope;
  gamepadtest::Plug(kPad);
  gamepadtest::Press(kPad, GetParam().button);
  EXPECT_EQ(HeldKeys(), GetParam().keys);
  gamepadtest::Release(kPad, GetParam().button);
  EXPECT_EQ(HeldKeys(), "");
}

// Up and Ctrl each appear for two buttons, and three buttons expect no key. Test names use the
// button's number because gtest needs unique names made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Buttons, GamepadButtonTest,
    ::testing::Values(ButtonCase{PadButton::DpadUp, "Up"}, ButtonCase{PadButton::DpadDown, "Down"},
                      ButtonCase{PadButton::DpadLeft, "Left"}, ButtonCase{PadButton::DpadRight, "Right"},
                      ButtonCase{PadButton::A, "Space"}, ButtonCase{PadButton::B, "Up"},
                      ButtonCase{PadButton::X, "Ctrl"}, ButtonCase{PadButton::RightShoulder, "Ctrl"},
                      ButtonCase{PadButton::Start, "Enter"}, ButtonCase{PadButton::Back, "Escape"},
                      ButtonCase{PadButton::Y, ""}, ButtonCase{PadButton::LeftShoulder, ""},
                      ButtonCase{PadButton::Guide, ""}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return "Button" + std::to_string(static_cast<int>(info.param.button)); });

struct StickCase {
  const char* name;
  int x, y;
  const char* keys;
};

class GamepadStickTest : public ::testing::TestWithParam<StickCase> {};

// Both axes are set before the check, so one direction cannot hide the other: -30000, 30000 has to
// give "Left Down", in the order of kGameKeys.
TEST_P(GamepadStickTest, TheLeftStickHoldsArrowsPastHalfWay) {
  const StickCase& c = GetParam();
  testmode::Scope scope;
  gamepadtest::Plug(kPad);
  gamepadtest::Tilt(kPad, PadAxis::LeftX, c.x);
  gamepadtest::Tilt(kPad, PadAxis::LeftY, c.y);
  EXPECT_EQ(HeldKeys(), c.keys);
}

// The pairs around the threshold pin it down: -16383 holds nothing while -16384 holds Left.
// Positive y is down, so -32768 on y gives Up.
INSTANTIATE_TEST_SUITE_P(
    Stick, GamepadStickTest,
    ::testing::Values(StickCase{"Resting", 0, 0, ""}, StickCase{"WornNearCentre", 3000, -3000, ""},
                      StickCase{"JustBelowHalf", -16383, 16383, ""}, StickCase{"HalfLeft", -16384, 0, "Left"},
                      StickCase{"FullRight", 32767, 0, "Right"}, StickCase{"FullUp", 0, -32768, "Up"},
                      StickCase{"FullDown", 0, 32767, "Down"}, StickCase{"DiagonalDownLeft", -30000, 30000, "Left Down"}),
    [](const ::testing::TestParamInfo<StickCase>& info) { return std::string(info.param.name); });

TEST(Gamepad, TheRightStickAndTheTriggersHoldNothing) {
  testmode::Scope scope;
  gamepadtest::Plug(kPad);
  // Full deflection is used so that an empty result cannot come from a tilt that was merely too
  // small.
  for (PadAxis axis : {PadAxis::RightX, PadAxis::RightY, PadAxis::LeftTrigger, PadAxis::RightTrigger}) {
    gamepadtest::Tilt(kPad, axis, gamepadtest::kAxisMax);
  }
  EXPECT_EQ(HeldKeys(), "");
}

TEST(Gamepad, APulledOutControllerLetsGoOfItsKeysButNotOfTheKeyboardsOrAnothers) {
  testmode::Scope scope;
  gamepadtest::Plug(1);
  gamepadtest::Plug(2);
  gamepadtest::Press(1, PadButton::A);
  gamepadtest::Tilt(1, PadAxis::LeftX, -gamepadtest::kAxisMax);
  gamepadtest::Press(2, PadButton::X);
  testmode::PressKey(VK_DOWN);
  // Space and Left come from controller 1, Ctrl from controller 2 and Down from the keyboard.
  // Unplugging 1 must therefore take away exactly Space and Left, although neither was released.
  EXPECT_EQ(HeldKeys(), "Space Ctrl Left Down");
  gamepadtest::Unplug(1);
  EXPECT_EQ(HeldKeys(), "Ctrl Down");
  EXPECT_EQ(gamepadtest::PluggedPads(), 1);
  gamepadtest::Press(1, PadButton::A);
  EXPECT_EQ(HeldKeys(), "Ctrl Down") << "a controller that is not plugged in holds nothing";
}

TEST(Gamepad, AControllerPluggedInMidWayWorksAtOnce) {
  testmode::Scope scope({.clockStart = 0, .clockStep = 1});
  gamepadtest::AddEvents({{100, kPad, gamepadtest::PadEventKind::Plug}});
  // The tap starts at 101, one millisecond after the plug event, and lasts 20, so the check at 105
  // falls inside it and the one at 125 after its end at 121.
  gamepadtest::TapButton(kPad, PadButton::Start, 101, 20);
  // The empty body relies on the clock moving on as GetTickCount is read, which is why the scope
  // sets a clock step of 1.
  while (GetTickCount() < 105) {
  }
  EXPECT_EQ(HeldKeys(), "Enter");
  while (GetTickCount() < 125) {
  }
  EXPECT_EQ(HeldKeys(), "");
}

TEST(Gamepad, ButtonsShareAKeyWithTheKeyboardAndEachOther) {
  testmode::Scope scope;
  gamepadtest::Plug(kPad);
  gamepadtest::Press(kPad, PadButton::X);
  gamepadtest::Press(kPad, PadButton::RightShoulder);
  // X and the right shoulder both hold Ctrl, so letting go of one must not clear the key while the
  // other is still down.
  gamepadtest::Release(kPad, PadButton::X);
  EXPECT_EQ(HeldKeys(), "Ctrl") << "the shoulder still holds it";
  gamepadtest::Release(kPad, PadButton::RightShoulder);
  testmode::PressKey(VK_UP);
  gamepadtest::Press(kPad, PadButton::B);
  testmode::ReleaseKey(VK_UP);
  EXPECT_EQ(HeldKeys(), "Up") << "B still holds it";
}

LRESULT IgnoringProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(Gamepad, APressOfStartOrBackIsAKeyMessageLikeTheKeyboards) {
  testmode::Scope scope;
  WNDCLASSA windowClass;
  windowClass.lpfnWndProc = IgnoringProc;
  windowClass.lpszClassName = "PADWIN";
  ASSERT_TRUE(RegisterClassA(windowClass));
  ASSERT_NE(CreateWindowExA(0, "PADWIN", "test", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr), nullptr);
  gamepadtest::Plug(kPad);
  gamepadtest::Press(kPad, PadButton::Back);
  gamepadtest::Press(kPad, PadButton::DpadLeft);  // arrows post nothing, as on the keyboard
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_KEYDOWN);
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_ESCAPE));
  // With the Back message already removed, an empty queue shows that DpadLeft added none.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

// Polls the key state (which runs the real pump) until `done`, for at most ten seconds.
bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    // The result is dropped on purpose: the call is here to run the pump, so that the condition
    // checked next sees fresh state.
    KeyDown(VK_SPACE);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// The real back end on SDL's dummy video driver with one virtual controller plugged in.
class GamepadReal : public ::testing::Test {
 protected:
  // The order matters: the driver hint must be set before video starts, and the controllers must
  // be running before the virtual one is attached. The final wait means each test body starts with
  // the controller already taken in.
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // the pump reads SDL's events once video is up
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    KeyDown(VK_SPACE);  // the first pump pass starts the controllers
    SDL_VirtualJoystickDesc desc{};
    // SDL refuses a description whose version field does not match, so this must be filled in
    // before attaching.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Declaring the full count of axes and buttons lets the SDL_CONTROLLER_ constants serve
    // directly as indices in the virtual joystick calls.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index_);
    ASSERT_NE(joystick_, nullptr);
    ASSERT_TRUE(WaitFor([] { return gamepadtest::PluggedPads() == 1; })) << "the controller was not taken in";
  }
  void TearDown() override {
    // Null when the test has already unplugged the controller or when SetUp stopped early, as
    // gtest runs TearDown even after a fatal failure in SetUp.
    if (joystick_ != nullptr) Unplug();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  // Clears joystick_ so that TearDown does not close it a second time, then pumps until the back
  // end reports no controllers, so callers can check the keys straight afterwards.
  void Unplug() {
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    EXPECT_TRUE(WaitFor([] { return gamepadtest::PluggedPads() == 0; })) << "the controller was not let go";
  }
  // SDL only stores the new state here and applies it at its next joystick update, so callers have
  // to wait before they expect a change.
  void SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }

  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadReal, AVirtualControllerPluggedInHoldsKeysAndLetsGoWhenPulledOut) {
  SetButton(SDL_CONTROLLER_BUTTON_A, true);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_TRUE(WaitFor([] { return HeldKeys() == "Space Left"; })) << HeldKeys();
  // A and the stick are still set at this point, so the keys can only come up because of the
  // removal.
  Unplug();
  EXPECT_EQ(HeldKeys(), "");
}

// The keyboard's state, read at every drain of the events, must not end what the controller holds:
// A held into a new screen (the game's start) and Back held at a game's end stay ignored.
TEST_F(GamepadReal, AButtonHeldThroughIgnoreHeldKeysReadsUpUntilItIsReleased) {
  for (SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_BACK}) {
    const int key = button == SDL_CONTROLLER_BUTTON_A ? VK_SPACE : VK_ESCAPE;
    SetButton(button, true);
    // The press must have arrived before IgnoreHeldKeys runs; otherwise it would count as a new
    // press afterwards and read down.
    ASSERT_TRUE(WaitFor([key] { return gamepad::Holds(key); }));
    IgnoreHeldKeys();
    // Every read runs the pump, which drains the events and reads the keyboard (at most once a ms).
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    while (std::chrono::steady_clock::now() < until) {
      ASSERT_FALSE(KeyDown(key)) << "the held button " << button << " was seen after the screen began";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    SetButton(button, false);
    // Waiting for the release to arrive keeps it apart from the next press. Set back to back
    // between two updates, up and down would leave the state unchanged and no new press would be
    // seen.
    ASSERT_TRUE(WaitFor([key] { return !gamepad::Holds(key); }));
    SetButton(button, true);
    EXPECT_TRUE(WaitFor([key] { return KeyDown(key); })) << "a new press is seen";
    SetButton(button, false);
    // Leaves nothing held before the loop moves on to the next button.
    ASSERT_TRUE(WaitFor([key] { return !gamepad::Holds(key); }));
  }
}

}  // namespace
