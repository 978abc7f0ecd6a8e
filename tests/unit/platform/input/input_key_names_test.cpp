// SPDX-License-Identifier: GPL-2.0-or-later
// Keys a player names, on the real back end (SDL's dummy video driver): the left and the right Shift,
// Ctrl and Alt are two keys each, and the game's own Control key is still either Ctrl.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/input/input_key_names.h"
#include "platform/input/input_keys.h"

namespace {

// Polls the key state (which runs the real pump) until `done`, for at most ten seconds.
bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

class NamedKeysReal : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // the pump reads SDL's events once video is up
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    ForgetNamedKeys();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  // The key goes down or up as the system's keyboard would bring it: in SDL's own keyboard state,
  // which the pump reads after every drain, and as the event that comes with it.
  static void SetKey(SDL_Scancode code, bool down) {
    int count = 0;
    Uint8* keys = const_cast<Uint8*>(SDL_GetKeyboardState(&count));
    ASSERT_LT(static_cast<int>(code), count);
    keys[code] = down ? 1 : 0;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    SDL_PushEvent(&event);
  }
};

// Each side held alone reads as its own key, and as the either-side key, at every read while held.
TEST_F(NamedKeysReal, TheLeftAndTheRightModifierAreTwoKeys) {
  const struct {
    const char* left;
    const char* right;
    SDL_Scancode leftCode, rightCode;
    int either, leftKey, rightKey;
  } cases[] = {
      {"Left_Shift", "Right_Shift", SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
      {"Left_Ctrl", "Right_Ctrl", SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
      {"Left_Alt", "Right_Alt", SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, VK_MENU, VK_LMENU, VK_RMENU},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(GameKeyFromName(c.left), c.leftKey) << c.left;
    ASSERT_EQ(GameKeyFromName(c.right), c.rightKey) << c.right;
    for (const bool left : {true, false}) {
      const SDL_Scancode code = left ? c.leftCode : c.rightCode;
      const int held = left ? c.leftKey : c.rightKey, other = left ? c.rightKey : c.leftKey;
      const std::string what = left ? c.left : c.right;
      SetKey(code, true);
      ASSERT_TRUE(WaitFor([held] { return KeyDown(held); })) << what;
      // Read again and again while held: a key that repeats, not one seen once.
      for (int read = 0; read < 20; ++read) {
        EXPECT_TRUE(KeyDown(held)) << what << " read " << read;
        EXPECT_FALSE(KeyDown(other)) << what << " read " << read;
        EXPECT_TRUE(KeyDown(c.either)) << what << " read " << read;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      SetKey(code, false);
      EXPECT_TRUE(WaitFor([&] { return !KeyDown(held) && !KeyDown(c.either); })) << what << " let go";
    }
    ForgetNamedKeys();
  }
}

}  // namespace
