// SPDX-License-Identifier: GPL-2.0-or-later
// The options screen from the menu's F2: a walk through every line by the keys, each change in the
// running game and in the player's file; the file's own lines kept; a file that cannot be written;
// the mouse's clicks and wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/player_settings.h"
#include "game/game_logic.h"
#include "graphics/options_layout.h"
#include "platform/core/core_test_mode.h"
#include "platform/input/input_keys.h"
#include "platform/input/input_mouse_headless.h"
#include "platform/sound/sound_kit_headless.h"
#include "program/program_harness.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using programtest::kMenuUp;
using programtest::Step;
using programtest::Tap;

const std::string kOpened = "Options screen";
const std::string kClosed = "Options screen closed";
constexpr int kVkA = 0x41, kVkD = 0x44;
const std::string kGameOverSound = "Loaded sound : data\\data009.pxd";

bool Logged(const programtest::Outcome& outcome, const std::string& line) {
  return std::find(outcome.log.begin(), outcome.log.end(), line) != outcome.log.end();
}

// A key tap once the line it leads to has been logged, then the next.
Step After(const std::string& line, int key, int occurrence = 1) { return {line, occurrence, 50, Tap(key)}; }

// The menu, F2, the steps on the screen, Escape back to the menu, then `ending` (by default the quit
// entry).
programtest::Run OptionsRun(const std::string& settings, std::vector<Step> onScreen, std::vector<Step> ending = {}) {
  programtest::Run run;
  run.settings = settings;
  run.steps = {{"About to create avi surface", 1, 300, Tap(VK_ESCAPE)}, {kMenuUp, 1, 300, Tap(VK_F2)}};
  for (Step& step : onScreen) run.steps.push_back(std::move(step));
  run.steps.push_back({"", 1, 300, Tap(VK_ESCAPE)});
  if (ending.empty()) ending = {{kClosed, 1, 400, Tap(VK_UP)}, {"", 1, 400, Tap(VK_RETURN)}};
  for (Step& step : ending) run.steps.push_back(std::move(step));
  return run;
}

std::string ReadCfg() { return testsupport::ReadFile(fs::current_path() / "vexlin.cfg"); }

Step Then(int key) { return {"", 1, 260, Tap(key)}; }

TEST(OptionsScreen, AKeyboardWalkChangesEveryLineInTheGameAndInTheFileOnly) {
  const std::vector<Step> walk = {
      After(kOpened, VK_RIGHT),                                    // music off
      After("Option set : music 0", VK_RIGHT),                     // and on again
      After("Option set : music 1", VK_DOWN), Then(VK_LEFT),       // music volume
      After("Option set : musicvolume 60", VK_DOWN), Then(VK_DOWN), Then(VK_LEFT),  // effects volume
      After("Option set : sfxvolume 60", VK_DOWN), Then(VK_RIGHT),                   // level
      After("Option set : level 2", VK_DOWN), Then(VK_DOWN), Then(VK_DOWN),          // the left key
      Then(VK_RETURN), Then(kVkA),
      After("Option set : keyleft A", VK_DOWN), Then(VK_RETURN), Then(kVkD),         // the right key
      After("Option set : keyright D", VK_DOWN), Then(VK_DOWN),                      // hard drop: not Enter
      Then(VK_RETURN), Then(VK_RETURN),
      After("Option refused : keydrop Return", VK_DOWN), Then(VK_RETURN), Then(VK_UP),  // fire takes Up
      After("Option set : keyfire Up", VK_DOWN), Then(VK_RIGHT),                     // repeat delay
      After("Option set : repeatdelay 50", VK_DOWN), Then(VK_RIGHT),                 // full screen
      {"Option set : fullscreen 1", 1, 50, programtest::Dump("options")},
  };
  int32_t startX = 0, movedX = 0;
  std::string saved;
  // The next game: A moves the piece left at once; then back to the menu and quit.
  const std::vector<Step> game = {
      {kClosed, 1, 300, Tap(VK_RETURN)},
      {"level loaded", 1, 600, [&startX] { startX = GameLogic->pieceX; }},
      {"", 1, 0, Tap(kVkA, 30)},
      {"", 1, 200, [&movedX] { movedX = GameLogic->pieceX; }},
      {"", 1, 100, Tap(VK_ESCAPE)},
      {kGameOverSound, 1, 3500, Tap(VK_SPACE)},
      {kMenuUp, 3, 400, Tap(VK_UP)},
      {"", 1, 400, Tap(VK_RETURN)},
  };
  programtest::Run run = OptionsRun(programtest::Settings({}), walk, game);
  run.afterRun = [&saved] { saved = ReadCfg(); };
  const programtest::Outcome outcome = programtest::RunProgram(run);

  ASSERT_EQ(outcome.stepsDone, run.steps.size()) << "the walk stopped early";
  EXPECT_TRUE(Logged(outcome, "Option set : keyturn Left_Ctrl")) << "the turn takes the fire key's old key";
  EXPECT_TRUE(Logged(outcome, "Playing sample nr 2")) << "the effects volume plays its sample";
  EXPECT_EQ(movedX, startX - 21) << "the new left key moves the piece in the next game";
  EXPECT_EQ(saved,
            "logging 1\nsfx 1\nmusic 1\nlevel 2\nstyle 0\nblitter 0\nxres 640\nyres 480\n"
            "musicvolume 60\nsfxvolume 60\nkeyleft A\nkeyright D\nkeyturn Left_Ctrl\nkeyfire Up\n"
            "repeatdelay 50\nfullscreen 1\nend\n");
}

}  // namespace
