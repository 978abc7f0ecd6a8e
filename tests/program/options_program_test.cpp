// SPDX-License-Identifier: GPL-2.0-or-later
// The options screen from the menu's F2: a walk through every line by the keys, each change in the
// running game and in the player's file; the file's own lines kept; a file that cannot be written;
// the mouse's clicks and wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/player_settings.h"
#include "game/game_logic.h"
#include "graphics/help_layout.h"
#include "graphics/options_layout.h"
#include "platform/core/core_test_mode.h"
#include "platform/input/input_keys.h"
#include "platform/input/input_mouse_headless.h"
#include "platform/sound/sound_kit_headless.h"
#include "app/globals.h"
#include "platform/display/display_headless.h"
#include "program/program_harness.h"
#include "support/test_support.h"
#include "writers/image_dump.h"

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
  int32_t startX = 0, movedX = 0, effectVolume = -1;
  std::string saved;
  const std::vector<Step> walk = {
      After(kOpened, VK_RIGHT),                                    // music off
      After("Option set : music 0", VK_RIGHT),                     // and on again
      After("Option set : music 1", VK_DOWN), Then(VK_LEFT),       // music volume
      After("Option set : musicvolume 60", VK_DOWN), Then(VK_DOWN), Then(VK_LEFT),  // effects volume
      {"Option set : sfxvolume 60", 1, 0, [&effectVolume] { effectVolume = soundkittest::Plays().back().volume; }},
      Then(VK_DOWN), Then(VK_RIGHT),                                                   // level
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
  EXPECT_TRUE(Logged(outcome, "Option set : keyturn Ctrl")) << "the turn takes the fire key's old key";
  EXPECT_EQ(effectVolume, 60) << "the effects volume plays its sample at the new volume";
  EXPECT_EQ(movedX, startX - 21) << "the new left key moves the piece in the next game";
  EXPECT_EQ(saved,
            "logging 1\nsfx 1\nmusic 1\nlevel 2\nstyle 0\nblitter 0\nxres 640\nyres 480\n"
            "musicvolume 60\nsfxvolume 60\nkeyleft A\nkeyright D\nkeyturn Ctrl\nkeyfire Up\n"
            "repeatdelay 50\nfullscreen 1\nend\n");
}

// The loudest sample of the next stretch of the mix.
int Peak() {
  int peak = 0;
  for (int16_t v : soundkittest::Render(8192)) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

TEST(OptionsScreen, TheMusicFollowsItsVolumeAtOnce) {
  int before = -1, after = -1;
  const std::vector<Step> steps = {
      {kOpened, 1, 300, [&before] { before = Peak(); }},
      Then(VK_DOWN), Then(VK_LEFT),
      {"Option set : musicvolume 0", 1, 50, [&after] { after = Peak(); }},
  };
  // No effects: only the music sounds.
  const programtest::Outcome outcome = programtest::RunProgram(OptionsRun(programtest::Settings({"sfx 0", "musicvolume 4"}), steps));
  EXPECT_GT(before, 0);
  EXPECT_EQ(after, 0);
}

TEST(OptionsScreen, AFileThatCannotBeWrittenKeepsTheChangeForTheRunAndSaysSo) {
  int32_t level = -1;
  bool messageShown = false;
  std::string saved;
  const std::vector<Step> steps = {
      {kOpened, 1, 300, Tap(VK_DOWN)}, Then(VK_DOWN), Then(VK_DOWN), Then(VK_DOWN), Then(VK_RIGHT),
      {"Options kept for this run only: vexlin.cfg cannot be written", 1, 50,
       [&messageShown] {
         // The message's gold letters under the lines.
         const std::vector<uint8_t> rgb = imagedump::SurfaceRgb(displaytest::Primary());
         for (int y = optionslayout::kMessageY; y < optionslayout::kMessageY + optionslayout::kLineHeight; ++y)
           for (int x = optionslayout::kLabelX; x < optionslayout::kLabelX + 200; ++x) {
             const uint8_t* p = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
             if (p[0] > 200 && p[1] > 140 && p[2] < 120) messageShown = true;
           }
       }},
  };
  const std::vector<Step> game = {
      {kClosed, 1, 300, Tap(VK_RETURN)},
      {"level loaded", 1, 300, [&level] { level = GameLogic->level; }},
      {"", 1, 100, Tap(VK_ESCAPE)},
      {kGameOverSound, 1, 3500, Tap(VK_SPACE)},
      {kMenuUp, 3, 400, Tap(VK_UP)},
      {"", 1, 400, Tap(VK_RETURN)},
  };
  programtest::Run run = OptionsRun(programtest::Settings({}), steps, game);
  run.beforeStart = [] { fs::create_directories(fs::current_path() / "vexlin.cfg.lock"); };  // no lock, no write
  run.afterRun = [&saved] { saved = ReadCfg(); };
  const programtest::Outcome outcome = programtest::RunProgram(run);
  ASSERT_EQ(outcome.stepsDone, run.steps.size());
  EXPECT_TRUE(messageShown) << "the screen says the file was not written";
  EXPECT_EQ(level, 2) << "the game starts at level 2 all the same";
  EXPECT_EQ(saved, programtest::Settings({}));
  EXPECT_EQ(outcome.result, 0);
}

// The mouse moves the cursor to the point (x, y) of the screen, and clicks there when asked.
std::function<void()> PointAt(int x, int y, bool click) {
  return [x, y, click] {
    const uint32_t now = testmode::Now();
    std::vector<mousetest::MouseEvent> events = {{now, x - CursorX, y - CursorY}};
    if (click) {
      events.push_back({now + 20, 0, 0, 0, 0, true});
      events.push_back({now + 60, 0, 0, 0, 0, false});
    }
    mousetest::SetMouseScript(events);
  };
}

std::function<void()> Wheel(int turn) {
  return [turn] { mousetest::SetMouseScript({{testmode::Now(), 0, 0, turn}, {testmode::Now() + 1, 0, 0, 0}}); };
}

TEST(OptionsScreen, TheMouseClicksAndTurnsEachKindOfLine) {
  using optionslayout::LineTop;
  using optionslayout::kValueX;
  const int low = kValueX + 10, high = kValueX + 150;  // left and right of a value's middle
  std::string saved;
  const std::vector<Step> steps = {
      {kOpened, 1, 300, PointAt(high, LineTop(2) + 5, true)},                       // effects off
      {"Option set : sfx 0", 1, 100, PointAt(low, LineTop(1) + 5, true)},           // music volume down
      {"Option set : musicvolume 60", 1, 100, Wheel(1)},                             // and up again
      {"Option set : musicvolume 64", 1, 100, PointAt(low, LineTop(4) + 5, true)},  // level: stays 1
      {"Option set : level 1", 1, 100, Wheel(1)},
      {"Option set : level 2", 1, 100, PointAt(high, LineTop(5 + 4) + 5, true)},    // soft drop key
      {"", 1, 200, Tap(0x53)},                                                       // S
      {"Option set : keydown S", 1, 100, PointAt(high, LineTop(12) + 5, true)},     // repeat delay up
      {"Option set : repeatdelay 50", 1, 100, Wheel(-1)},
      {"Option set : repeatdelay 0", 1, 100, PointAt(60, 300, false)},
  };
  programtest::Run run = OptionsRun(programtest::Settings({}), steps);
  run.afterRun = [&saved] { saved = ReadCfg(); };
  const programtest::Outcome outcome = programtest::RunProgram(run);
  ASSERT_EQ(outcome.stepsDone, run.steps.size());
  EXPECT_EQ(saved,
            "logging 1\nsfx 0\nmusic 1\nlevel 2\nstyle 0\nblitter 0\nxres 640\nyres 480\n"
            "musicvolume 64\nkeydown S\nrepeatdelay 0\nend\n");
}

// Whether the help's key row shows the lettering's gold.
bool GoldInKeyRow(const std::vector<uint8_t>& rgb, int row) {
  using namespace helplayout;
  const int top = kFirstKeyRowY + kKeyRowSpacing * row;
  for (int y = top; y < top + kKeyRowSpacing; ++y)
    for (int x = kKeyColumnX; x < kKeyColumnX + 120; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
      if (p[0] > 200 && p[1] > 140 && p[2] < 120) return true;
    }
  return false;
}

TEST(HelpScreen, ShowsThePlayersOwnKeysOverTheRowsTheyChanged) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::vector<bool> goldRows;  // left and right, turn, soft drop, hard drop, fire, quit
  };
  const Case cases[] = {
      {"the default keys: the picture as it is", {}, {false, false, false, false, false, false}},
      {"left and fire changed", {"keyleft A", "keyfire Z"}, {true, false, false, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> rgb;
    programtest::Run run;
    run.settings = programtest::Settings(c.keys);
    run.steps = {{"About to create avi surface", 1, 300, Tap(VK_ESCAPE)},
                 {kMenuUp, 1, 300, Tap(VK_DOWN)},
                 {"", 1, 300, Tap(VK_DOWN)},
                 {"", 1, 300, Tap(VK_RETURN)},
                 {"Finished decoding pcx file : help.pcx", 1, 200,
                  [&rgb] {
                    rgb = imagedump::SurfaceRgb(displaytest::Primary());
                    programtest::Dump("help-keys")();
                  }},
                 {"", 1, 100, Tap(VK_ESCAPE)},
                 {kMenuUp, 2, 400, Tap(VK_DOWN)},  // from help down to quit
                 {"", 1, 300, Tap(VK_DOWN)},
                 {"", 1, 300, Tap(VK_RETURN)}};
    const programtest::Outcome outcome = programtest::RunProgram(run);
    ASSERT_EQ(outcome.stepsDone, run.steps.size());
    ASSERT_FALSE(rgb.empty());
    for (int row = 0; row < helplayout::kKeyRows; ++row) EXPECT_EQ(GoldInKeyRow(rgb, row), c.goldRows[row]) << row;
  }
}

}  // namespace
