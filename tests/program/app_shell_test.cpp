// SPDX-License-Identifier: GPL-2.0-or-later
// The application shell: the main window's procedure, and whole runs: the window made before the
// settings, a run without a log, what the start-up failures leave, the intro's and the quit
// credits' ways out, the desktop's close request, and a run on the keys alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/globals.h"
#include "app/menu.h"
#include "app/mouse.h"
#include "common/log.h"
#include "game/game_logic.h"
#include "game/playfield.h"
#include "graphics/draw.h"
#include "platform/display/display_headless.h"
#include "platform/input/input_keys.h"
#include "platform/input/input_mouse_headless.h"
#include "platform/sound/sound_kit_headless.h"
#include "platform/loop/loop_pump.h"
#include "platform/core/core_test_mode.h"
#include "platform/core/core_window.h"
#include "program/autoplayer.h"
#include "program/program_harness.h"
#include "resources/best_scores.h"
#include "support/test_support.h"

namespace {

using programtest::kClosingBanner;
using programtest::kMenuUp;
using programtest::kShutdownLines;
using programtest::Outcome;
using programtest::SeenAt;
using programtest::Step;
using programtest::Tap;
using ProgramRun = programtest::Run;
using mousetest::MouseEvent;

const std::string kIntroStarts = "About to create avi surface";
const std::string kIntroOver = "Sucessfully allocated 6 channels for soundeffects";  // the first line after it
const std::string kQuit = "quit selected..";
const std::string kSoundDown = "Cleaning up Sound engine...";
const std::vector<std::string> kMouseSetUpLines = {"Directinput device created...", "Cooperation level set..",
                                                   "Data format set..", "Mouse acquired..:"};

std::string Missing(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
  std::string missing;
  return testsupport::ContainsInOrder(log, expected, &missing) ? std::string() : missing;
}

int Count(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// Virtual milliseconds from the first sight of one log line to the first sight of another.
uint32_t Between(const Outcome& outcome, const std::string& from, const std::string& to) {
  const uint32_t start = SeenAt(outcome, from), end = SeenAt(outcome, to);
  EXPECT_NE(start, UINT32_MAX) << "never seen: " << from;
  EXPECT_NE(end, UINT32_MAX) << "never seen: " << to;
  return end - start;
}

// Ways of giving the program a key or a button: held for `holdMs`, or the wheel turned a notch.
enum class Input { None, Wheel, LeftButton, Escape, Space, Enter };

std::function<void()> Give(Input input, uint32_t holdMs = 30) {
  switch (input) {
    case Input::None:
      return [] {};
    case Input::Wheel:
      return programtest::TurnWheel();
    case Input::LeftButton:
      return [holdMs] {
        const uint32_t now = testmode::Now();
        mousetest::SetMouseScript({{now, 0, 0, 0, 0, true}, {now + holdMs, 0, 0, 0, 0, false}});
      };
    case Input::Escape:
      return Tap(VK_ESCAPE, holdMs);
    case Input::Space:
      return Tap(VK_SPACE, holdMs);
    case Input::Enter:
      return Tap(VK_RETURN, holdMs);
  }
  return [] {};
}

ProgramRun Usual() {
  ProgramRun run;
  run.settings = programtest::Settings({});
  return run;
}

// From the first menu: Up to the quit entry, then chosen with `choose`.
std::vector<Step> QuitWith(Input choose, uint32_t holdMs = 30) {
  return {{kMenuUp, 1, 300, Tap(VK_UP)}, {"", 1, 400, Give(choose, holdMs)}};
}

// True when the screen shows exactly what the back buffer holds (no cursor over the menu).
bool ScreenIsBackBuffer() {
  IDirectDrawSurface* screen = displaytest::Primary();
  IDirectDrawSurface* back = DrawObject->Surface(kBackBuffer);
  for (int y = 0; y < screen->Height(); ++y) {
    for (int x = 0; x < screen->Width(); ++x) {
      if (screen->PixelAt(x, y) != back->PixelAt(x, y)) return false;
    }
  }
  return true;
}

// The main window's procedure, one message at a time, on a window of its own class.
struct WindowMessage {
  const char* name;
  uint32_t message;
  bool escapeHeld;
  std::vector<std::string> lines;
  bool quitPosted;
};

void PrintTo(const WindowMessage& c, std::ostream* out) { *out << c.name; }

class ShellWindowProcTest : public testing::TestWithParam<WindowMessage> {};

TEST_P(ShellWindowProcTest, LogsTheMessageAndPostsTheQuitRequestForDestroyAndEscape) {
  const WindowMessage& c = GetParam();
  testsupport::ScratchDir scratch;
  testmode::Scope scope;
  ResetAppGlobals();
  GlobalSettings.logging = 1;
  Log = new CLog("data\\vexlin.log");
  WNDCLASSA windowClass;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.lpszClassName = "VEXLINWIN";
  ASSERT_TRUE(RegisterClassA(windowClass));
  HWND window = CreateWindowExA(0, "VEXLINWIN", "Ombrix - BETA", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  if (c.escapeHeld) testmode::PressKey(VK_ESCAPE);
  EXPECT_EQ(MainWindowProc(window, c.message, 0, 0), 0);
  MSG message;
  const bool quit = PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_QUIT;
  EXPECT_EQ(quit, c.quitPosted);
  delete Log;
  Log = nullptr;
  std::vector<std::string> lines = testsupport::ReadLines("data/vexlin.log");
  // Between the opening and closing banners: the creation line, then what the message logged.
  ASSERT_GE(lines.size(), 3u);
  std::vector<std::string> expected = {"WIN-MESSAGE - Window create!"};
  expected.insert(expected.end(), c.lines.begin(), c.lines.end());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), expected);
  // Without a log object nothing is written and nothing breaks.
  EXPECT_EQ(MainWindowProc(window, c.message, 0, 0), 0);
  ResetAppGlobals();
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ShellWindowProcTest,
    testing::Values(WindowMessage{"Create", WM_CREATE, false, {"WIN-MESSAGE - Window create!"}, false},
                    WindowMessage{"Paint", WM_PAINT, false, {"WIN-MESSAGE - Repaint !"}, false},
                    WindowMessage{"Destroy", WM_DESTROY, false, {"WIN-MESSAGE - Destroy window !"}, true},
                    WindowMessage{"CharacterWithEscapeDown", WM_CHAR, true, {"WIN-MESSAGE - Key pressed !"}, true},
                    WindowMessage{"CharacterWithoutEscape", WM_CHAR, false, {"WIN-MESSAGE - Key pressed !"}, false},
                    // Default processing: a close destroys the window, whose destruction posts the quit.
                    WindowMessage{"Close", WM_CLOSE, false, {"WIN-MESSAGE - Destroy window !"}, true},
                    WindowMessage{"KeyDown", WM_KEYDOWN, true, {}, false}),
    [](const testing::TestParamInfo<WindowMessage>& info) { return info.param.name; });

TEST(ShellStartUp, WindowClassThatCannotBeRegisteredEndsWithTheWindowsErrorBox) {
  ProgramRun run = Usual();
  run.beforeStart = [] {
    WNDCLASSA taken;
    taken.lpfnWndProc = DefWindowProcA;
    taken.lpszClassName = "VEXLINWIN";
    RegisterClassA(taken);
  };
  bool windowMade = true;
  run.afterRun = [&] { windowMade = MainWindow != nullptr; };
  const Outcome outcome = programtest::RunProgram(run);
  EXPECT_EQ(outcome.result, kStartUpFailed) << "a launcher can tell that start-up failed";
  ASSERT_EQ(outcome.messageBoxes.size(), 1u);
  EXPECT_EQ(outcome.messageBoxes[0],
            "Windows error - please try to run program again.\nIf this error continues to occur you must reboot "
            "Windows.\n If that doesn't help try and reinstall Windows.");
  EXPECT_FALSE(windowMade);
  // Logging was still off: the settings come after the window.
  EXPECT_TRUE(outcome.log.empty());
}

TEST(ShellStartUp, WindowIsMadeBeforeTheSettingsThatSizeTheDisplay) {
  ProgramRun run;
  run.settings = programtest::Settings({"xres 800", "yres 600"});
  int screenWidth = 0, screenHeight = 0;
  RECT window{};
  run.steps = {{kMenuUp, 1, 100, [&] {
                  screenWidth = displaytest::Primary()->Width();
                  screenHeight = displaytest::Primary()->Height();
                  GetWindowRect(MainWindow, &window);
                }}};
  run.steps.insert(run.steps.end(), {{"", 1, 300, Tap(VK_UP)}, {"", 1, 400, Tap(VK_RETURN)}});
  const Outcome outcome = programtest::RunProgram(run);
  EXPECT_EQ(screenWidth, 800);
  EXPECT_EQ(screenHeight, 600);
  // The main window keeps the size it was made with, before the file was read.
  EXPECT_EQ(window.right - window.left, 640);
  EXPECT_EQ(window.bottom - window.top, 480);
  // Its creation message came while logging was still off: the file had not been read yet.
  EXPECT_EQ(Count(outcome.log, "WIN-MESSAGE - Window create!"), 0);
  EXPECT_EQ(Missing(outcome.log, kShutdownLines), "");
}

TEST(ShellStartUp, RunsAsUsualWithoutALogWhenTheDataFolderIsMissing) {
  ProgramRun run = Usual();
  run.plainFiles = true;
  run.withoutDataFolder = true;
  int32_t selectionAfterDown = -1;
  bool dataFolderAfterRun = true;
  // No log to follow: the steps go by time alone, long after the menu is up.
  run.steps = {{"", 1, 6000, Tap(VK_DOWN)},
               {"", 1, 400, [&] { selectionAfterDown = MenuSelection; }},
               {"", 1, 0, Tap(VK_UP)},
               {"", 1, 400, Tap(VK_UP)},
               {"", 1, 400, Tap(VK_RETURN)}};
  run.afterRun = [&] { dataFolderAfterRun = std::filesystem::exists("data"); };
  const Outcome outcome = programtest::RunProgram(run);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.stepsDone, run.steps.size()) << "the program ended by its quit entry";
  EXPECT_TRUE(outcome.messageBoxes.empty());
  EXPECT_EQ(selectionAfterDown, 1) << "the menu answered the keys";
  EXPECT_FALSE(dataFolderAfterRun);
  EXPECT_TRUE(outcome.log.empty());
}

// A failure showing the title or the menu ends the program where it stands.
struct LateFailure {
  const char* name;
  const char* missing;
};

void PrintTo(const LateFailure& c, std::ostream* out) { *out << c.name; }

class ShellLateFailureTest : public testing::TestWithParam<LateFailure> {};

TEST_P(ShellLateFailureTest, LeavesSoundAndMouseUpAndTheLogWithoutClosingLines) {
  ProgramRun run = Usual();
  run.plainFiles = true;
  run.remove = {GetParam().missing};
  bool soundRunning = false, mouseAcquired = false;
  int cursorCount = 0;
  std::vector<std::string> log;  // as the program left it (the test's clean-up closes it later)
  run.afterRun = [&] {
    log = testsupport::ReadLines("data/vexlin.log");
    soundRunning = soundkittest::State().running;
    mouseAcquired = MouseEnabled && MouseDevice != nullptr;
    cursorCount = SystemCursorShowCount();
  };
  const Outcome outcome = programtest::RunProgram(run);
  EXPECT_EQ(outcome.result, kStartUpFailed);
  ASSERT_EQ(outcome.messageBoxes.size(), 1u);
  EXPECT_EQ(outcome.messageBoxes[0], "Could not show initial graphic. Aborting..");
  EXPECT_TRUE(soundRunning);
  EXPECT_TRUE(mouseAcquired);
  EXPECT_EQ(cursorCount, -1) << "the system cursor stays hidden";
  for (const std::string& line : kShutdownLines) EXPECT_EQ(Count(log, line), 0) << line;
  EXPECT_EQ(Count(log, kIntroOver), 1) << "the failure came after the sound was up";
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellLateFailureTest,
                         testing::Values(LateFailure{"MissingTitle", "title.pcx"},
                                         LateFailure{"MissingMenuStrip", "menu02.pcx"}),
                         [](const testing::TestParamInfo<LateFailure>& info) { return info.param.name; });

// The credits at quit: how long they stay, from "quit selected.." to the sound's shutdown.
struct CreditsAtQuit {
  const char* name;
  Input choose;         // what chooses the quit entry (keys and buttons held 300 ms)
  Input during;         // 1000 ms into the credits
  bool withoutCredits;  // "credits.pcx" cannot be shown
  uint32_t leastMs, mostMs;
};

void PrintTo(const CreditsAtQuit& c, std::ostream* out) { *out << c.name; }

class ShellCreditsAtQuitTest : public testing::TestWithParam<CreditsAtQuit> {};

TEST_P(ShellCreditsAtQuitTest, StayEightSecondsUnlessAKeyOrTheButtonIsDown) {
  const CreditsAtQuit& c = GetParam();
  ProgramRun run = Usual();
  if (c.withoutCredits) {
    run.plainFiles = true;
    run.remove = {"credits.pcx"};
  }
  run.steps = QuitWith(c.choose, 300);
  run.steps.push_back({kQuit, 1, 1000, Give(c.during)});
  const Outcome outcome = programtest::RunProgram(run);
  const uint32_t stayed = Between(outcome, kQuit, kSoundDown);
  EXPECT_GE(stayed, c.leastMs);
  EXPECT_LE(stayed, c.mostMs);
  EXPECT_EQ(Missing(outcome.log, kShutdownLines), "");
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ShellCreditsAtQuitTest,
    // The key or button that chose quit is still held when the credits show: it counts only after a release.
    testing::Values(CreditsAtQuit{"EnterStillHeldLeavesThemTheirTime", Input::Enter, Input::None, false, 8000, 8020},
                    CreditsAtQuit{"SpaceStillHeldLeavesThemTheirTime", Input::Space, Input::None, false, 8000, 8020},
                    CreditsAtQuit{"LeftButtonStillHeldLeavesThemTheirTime", Input::LeftButton, Input::None, false, 8000, 8020},
                    CreditsAtQuit{"EnterPressedAgainEndsThem", Input::Enter, Input::Enter, false, 1000, 1020},
                    CreditsAtQuit{"AfterTheWheelTheyStayEightSeconds", Input::Wheel, Input::None, false, 8000, 8020},
                    CreditsAtQuit{"EscapeEndsThem", Input::Wheel, Input::Escape, false, 1000, 1020},
                    CreditsAtQuit{"SpaceEndsThem", Input::Wheel, Input::Space, false, 1000, 1020},
                    CreditsAtQuit{"EnterEndsThem", Input::Wheel, Input::Enter, false, 1000, 1020},
                    CreditsAtQuit{"LeftButtonEndsThem", Input::Wheel, Input::LeftButton, false, 1000, 1020},
                    CreditsAtQuit{"WithoutThePictureThereIsNoWait", Input::Wheel, Input::None, true, 0, 20}),
    [](const testing::TestParamInfo<CreditsAtQuit>& info) { return info.param.name; });

// The intro: what ends it 300 ms in, with the mouse on or off. It runs for seconds otherwise.
struct IntroCase {
  const char* name;
  bool mouseOff;
  Input input;
  bool endsEarly;
};

void PrintTo(const IntroCase& c, std::ostream* out) { *out << c.name; }

class ShellIntroTest : public testing::TestWithParam<IntroCase> {};

constexpr uint32_t kIntroInputMs = 300;

TEST_P(ShellIntroTest, EndsAtItsEndOrOnSpaceEnterEscapeOrTheButtonWhileTheMouseIsOn) {
  const IntroCase& c = GetParam();
  ProgramRun run = Usual();
  if (c.mouseOff) run.beforeStart = [] { mousetest::FailStep(mousetest::Step::CreateInput); };
  // A key or button still held when the menu comes up chooses nothing there; the close request ends
  // the program from the menu.
  run.steps = {{kIntroStarts, 1, kIntroInputMs, Give(c.input, 3000)}, {kMenuUp, 1, 300, [] { RequestClose(); }}};
  const Outcome outcome = programtest::RunProgram(run);
  const uint32_t played = Between(outcome, kIntroStarts, kIntroOver);
  if (c.endsEarly) {
    EXPECT_GE(played, kIntroInputMs);
    EXPECT_LE(played, kIntroInputMs + 20);
  } else {
    EXPECT_GT(played, 3 * kIntroInputMs) << "played to its end";
  }
  EXPECT_EQ(Count(outcome.log, "All Game fields set up and ready for use.."), 0) << "no game started";
  EXPECT_EQ(Missing(outcome.log, kShutdownLines), "");
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellIntroTest,
                         testing::Values(IntroCase{"MouseOnLeftButtonEndsIt", false, Input::LeftButton, true},
                                         IntroCase{"MouseOnWheelDoesNot", false, Input::Wheel, false},
                                         IntroCase{"MouseOffLeftButtonDoesNot", true, Input::LeftButton, false},
                                         IntroCase{"MouseOffWheelDoesNot", true, Input::Wheel, false},
                                         IntroCase{"MouseOffSpaceEndsIt", true, Input::Space, true},
                                         IntroCase{"MouseOffEnterEndsIt", true, Input::Enter, true},
                                         IntroCase{"MouseOffEscapeEndsIt", true, Input::Escape, true}),
                         [](const testing::TestParamInfo<IntroCase>& info) { return info.param.name; });

// The desktop's close request, wherever the player is, ends the program through its quit sequence
// within a second.
struct CloseCase {
  const char* name;
  std::vector<Step> reach;  // from the first menu to the place of the request
  std::vector<std::string> expected;
  // From the request to the quit sequence's first line, where the request finds the menu waiting.
  uint32_t quitWithinMs = UINT32_MAX;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ShellCloseRequestTest : public testing::TestWithParam<CloseCase> {};

constexpr uint32_t kCloseWithinMs = 1000;

TEST_P(ShellCloseRequestTest, EndsTheProgramThroughItsQuitSequenceWithinASecond) {
  const CloseCase& c = GetParam();
  ProgramRun run = Usual();
  run.steps = c.reach;
  uint32_t requestedAt = 0, endedAt = 0;
  run.steps.push_back({"", 1, 0, [&] {
                         requestedAt = testmode::Now();
                         RequestClose();
                       }});
  run.afterRun = [&] { endedAt = testmode::Now(); };
  const Outcome outcome = programtest::RunProgram(run);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.stepsDone, run.steps.size());
  std::vector<std::string> expected = c.expected;
  expected.insert(expected.end(), kShutdownLines.begin(), kShutdownLines.end());
  EXPECT_EQ(Missing(outcome.log, expected), "");
  ASSERT_FALSE(outcome.log.empty());
  EXPECT_EQ(outcome.log.back(), kClosingBanner);
  EXPECT_LE(endedAt - requestedAt, kCloseWithinMs);
  if (c.quitWithinMs != UINT32_MAX) EXPECT_LE(SeenAt(outcome, kQuit) - requestedAt, c.quitWithinMs);
  // The quit credits shown after the request ended at once: the request holds Escape.
  if (SeenAt(outcome, kQuit) > requestedAt) EXPECT_LE(Between(outcome, kQuit, kSoundDown), 20u);
}

const std::string kHelpShown = "Finished decoding pcx file : help.pcx";
const std::string kGameOverShown = "Loaded sound : data\\data009.pxd";

INSTANTIATE_TEST_SUITE_P(
    Shell, ShellCloseRequestTest,
    testing::Values(CloseCase{"FromTheMenu", {{kMenuUp, 1, 300, nullptr}}, {kMenuUp}, 20},
                    CloseCase{"FromHelp",
                              {{kMenuUp, 1, 300, Tap(VK_DOWN)},
                               {"", 1, 400, Tap(VK_DOWN)},
                               {"", 1, 400, Tap(VK_RETURN)},
                               {kHelpShown, 1, 300, nullptr}},
                              {kHelpShown, kMenuUp}},
                    CloseCase{"FromCredits",
                              {{kMenuUp, 1, 300, Tap(VK_UP)},
                               {"", 1, 400, Tap(VK_UP)},
                               {"", 1, 400, Tap(VK_RETURN)},
                               {"Finished decoding pcx file : credits.pcx", 1, 300, nullptr}},
                              {"Finished decoding pcx file : credits.pcx", kMenuUp}},
                    CloseCase{"FromTheAlert",
                              {{kMenuUp, 1, 300, Tap(VK_RETURN)}, {"Finished decoding pcx file : alert.pcx", 1, 1200, nullptr}},
                              {"Finished decoding pcx file : alert.pcx", kMenuUp}},
                    CloseCase{"FromAGame",
                              {{kMenuUp, 1, 300, Tap(VK_RETURN)}, {"level loaded", 1, 1500, nullptr}},
                              {"level loaded", "WIN-MESSAGE - Destroy window !", kMenuUp}},
                    CloseCase{"FromTheGameOverPicture",
                              {{kMenuUp, 1, 300, Tap(VK_RETURN)},
                               {"level loaded", 1, 1500, Tap(VK_ESCAPE)},
                               {kGameOverShown, 1, 300, nullptr}},
                              {"level loaded", kGameOverShown, kMenuUp}},
                    // In the pause after a press on the style entry: the pause ends at once.
                    CloseCase{"FromTheStyleSwitch",
                              {{kMenuUp, 1, 300, Tap(VK_DOWN)},
                               {"", 1, 400, Tap(VK_RETURN)},
                               {"Playing sample nr 2", 1, 0, nullptr}},
                              {kMenuUp},
                              20},
                    CloseCase{"FromTheQuitCredits",
                              {{kMenuUp, 1, 300, Tap(VK_UP)}, {"", 1, 400, Give(Input::Wheel)}, {kQuit, 1, 1000, nullptr}},
                              {kMenuUp}}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// A close request during the count-up of a row that scores a bomb: the count-up and the camera's
// opening end at once. The bottom row is laid ready with a bomb block and one gap, which the test's
// player fills.
TEST(ShellCloseRequest, DuringTheCountUpOfABombRowEndsTheProgramWithinASecond) {
  ProgramRun run = Usual();
  bool laid = false;
  uint32_t requestedAt = 0, endedAt = 0;
  autoplayer::Options player;
  player.fireBombs = false;
  player.watch = [&](const CGameLogic& game) {
    if (!laid) {
      constexpr int kBottomRow = kFieldRows - 1;
      for (int column = kFirstFieldColumn + 1; column <= kLastFieldColumn; ++column) {
        const int cell = GridIndex(column, kBottomRow);
        Grid.occupancy[cell] = 1;
        Grid.colour[cell] = 1;
        Grid.value[cell] = column == kLastFieldColumn ? kBomb : 0;
      }
      laid = true;
    }
    // The row is counted as cleared before its points count up; the bomb is armed after them.
    if (requestedAt == 0 && game.rowsCleared > 0 && game.armedWeapon == 0) {
      requestedAt = testmode::Now();
      RequestClose();
    }
  };
  run.beforeStart = [&] { autoplayer::Start(player); };
  // Far beyond the few pieces the row needs: a run that never clears it is still closed.
  run.steps = {{kMenuUp, 1, 300, Tap(VK_RETURN)}, {"level loaded", 1, 120000, [] { RequestClose(); }}};
  run.afterRun = [&] { endedAt = testmode::Now(); };
  const Outcome outcome = programtest::RunProgram(run);
  autoplayer::Stop();
  ASSERT_NE(requestedAt, 0u) << "the row was never cleared";
  EXPECT_EQ(outcome.result, 0);
  std::vector<std::string> expected = {"level loaded", "Scored a bomb..", kMenuUp};
  expected.insert(expected.end(), kShutdownLines.begin(), kShutdownLines.end());
  EXPECT_EQ(Missing(outcome.log, expected), "");
  EXPECT_GE(SeenAt(outcome, "Scored a bomb.."), requestedAt) << "the close came before the bomb was scored";
  EXPECT_LE(endedAt - requestedAt, kCloseWithinMs);
}

TEST(ShellMouse, WithoutTheInputObjectTheProgramRunsOnKeysAlone) {
  ProgramRun run = Usual();
  run.beforeStart = [] { mousetest::FailStep(mousetest::Step::CreateInput); };
  bool cursorShown = true;
  run.steps = {{kMenuUp, 1, 300, [&] { cursorShown = !ScreenIsBackBuffer(); }},
               {"", 1, 0, Give(Input::LeftButton)},  // the button does not choose
               {"", 1, 300, Tap(VK_DOWN)},
               {"", 1, 400, Tap(VK_DOWN)},
               {"", 1, 400, Tap(VK_RETURN)},
               {"Finished decoding pcx file : help.pcx", 1, 300, Tap(VK_ESCAPE)},
               {kMenuUp, 2, 300, Tap(VK_UP)},
               {"", 1, 400, Tap(VK_UP)},
               {"", 1, 400, Tap(VK_UP)},
               {"", 1, 400, Tap(VK_RETURN)}};
  const Outcome outcome = programtest::RunProgram(run);
  EXPECT_EQ(outcome.stepsDone, run.steps.size());
  EXPECT_FALSE(cursorShown);
  std::vector<std::string> expected = {
      "Finished loading cursor file..",        "Could not create main Direct input object...",
      "***** BRINGING UP SOUND SYSTEM *****",  kMenuUp,
      "Finished decoding pcx file : help.pcx", kMenuUp};
  expected.insert(expected.end(), kShutdownLines.begin(), kShutdownLines.end());
  EXPECT_EQ(Missing(outcome.log, expected), "");
  for (const std::string& line : kMouseSetUpLines) EXPECT_EQ(Count(outcome.log, line), 0) << line;
  EXPECT_EQ(Count(outcome.log, "All Game fields set up and ready for use.."), 0) << "the button chose nothing";
}

// A read that fails after a click leaves the click standing: the menu takes it once more, and
// only the clearing after each game ends it.
TEST(ShellMouse, ClickKeptByAFailedReadStartsOneMoreGameAndTheGameClearsIt) {
  ProgramRun run = Usual();
  // The failing read must be the menu's: a table no short game can enter keeps the best-scores
  // screen, which reads the mouse too, from coming between.
  run.beforeStart = [] {
    BestScoreTable table;
    for (int i = 0; i < kBestScoreCount; ++i) InsertBestScore(&table, MakeBestScore(900000, 10, 500, "2026-01-01", "ace"));
    testsupport::WriteFile(std::filesystem::current_path() / "data" / "scores.txt", FormatBestScores(table));
  };
  const std::string gameStarts = "All Game fields set up and ready for use..";
  run.steps = {{kMenuUp, 1, 300, Give(Input::LeftButton, 300)},
               {"level loaded", 1, 1500, [] { mousetest::FailStep(mousetest::Step::Read); }},
               {"", 1, 0, Tap(VK_ESCAPE)},
               {"level loaded", 2, 1500, Tap(VK_ESCAPE)},
               {kMenuUp, 3, 500, [] { RequestClose(); }}};
  const Outcome outcome = programtest::RunProgram(run);
  EXPECT_EQ(outcome.stepsDone, run.steps.size());
  EXPECT_EQ(Count(outcome.log, gameStarts), 2);
  EXPECT_EQ(Missing(outcome.log,
                    {gameStarts, kMenuUp, "Error polling the D-input mouse device!", gameStarts, kMenuUp, kQuit}),
            "");
  EXPECT_EQ(Count(outcome.log, "Error polling the D-input mouse device!"), 1);
}

}  // namespace
