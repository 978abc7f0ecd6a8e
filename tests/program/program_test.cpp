// SPDX-License-Identifier: GPL-2.0-or-later
// The whole program in the test back end: start-up, intro, menu, a game, help, credits, the style
// switch and quit, against the log; and the start-up failures, each with its error box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/entry.h"
#include "app/globals.h"
#include "app/menu.h"
#include "game/game_logic.h"
#include "graphics/draw.h"
#include "platform/display/display_headless.h"
#include "platform/input/input_keys.h"
#include "program/program_harness.h"
#include "support/test_support.h"

namespace {

using programtest::Dump;
using programtest::kMenuUp;
using ProgramRun = programtest::Run;
using programtest::Step;
using programtest::Tap;
using programtest::TurnWheel;


// A rectangle's pixels, row by row.
std::vector<uint32_t> PixelsOf(const IDirectDrawSurface* surface, int x, int y, int width, int height) {
  // An empty list stands for a missing surface. ScreenShows relies on this to answer false instead
  // of reading through a null pointer.
  std::vector<uint32_t> pixels;
  if (surface == nullptr) return pixels;
  // Row-major order makes rectangles of equal size comparable index by index, wherever each of
  // them lies on its surface.
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) pixels.push_back(surface->PixelAt(column, row));
  }
  return pixels;
}

// The screen's rectangle at (x, y) shows the surface's rectangle at (fromX, fromY), pixel for pixel;
// `keyed`: but for the pixels of the surface's see-through colour (its top-left pixel's).
bool ScreenShows(SurfaceId from, int fromX, int fromY, int x, int y, int width, int height, bool keyed = false) {
  // Both DrawObject and the primary surface are read live, so this only works from a step's action
  // while the program is still running; quitting deletes DrawObject.
  const std::vector<uint32_t> shown = PixelsOf(displaytest::Primary(), x, y, width, height);
  const std::vector<uint32_t> source = PixelsOf(DrawObject->Surface(from), fromX, fromY, width, height);
  // This has to come before the key colour is read. A null source surface gives an empty list,
  // whose size differs from that of a non-empty screen rectangle, so the dereference below is
  // never reached with null.
  if (shown.empty() || shown.size() != source.size()) return false;
  const uint32_t key = DrawObject->Surface(from)->PixelAt(0, 0);
  // Counts the pixels really compared. A tile made up entirely of the see-through colour would
  // otherwise match any screen, so at least one drawn pixel is required.
  size_t drawn = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (keyed && source[i] == key) continue;
    if (shown[i] != source[i]) return false;
    ++drawn;
  }
  return drawn > 0;
}

// A menu entry's place on the screen, as far as its highlight redraws it.
constexpr int kEntryWidth = kMenuRight - kMenuLeft;
// Entry 0 starts at kMenuTop and each further one kMenuSpacing lower. Only kMenuItemHeight rows
// are taken, so two snapshots of the same entry differ only if that entry itself was redrawn.
std::vector<uint32_t> EntryPixels(int entry) {
  return PixelsOf(displaytest::Primary(), kMenuLeft, kMenuTop + kMenuSpacing * entry, kEntryWidth, kMenuItemHeight);
}

// The score field's digits, right-aligned in its ten places, are the level's font row's digits.
bool ScoreShown() {
  constexpr int kScorePlaces = 10;
  const std::string digits = std::to_string(GameLogic->score);
  // The unused places come first: a score of 250 has three digits, so its first digit stands 10 -
  // 3 = 7 digit widths right of scoreX.
  int x = DrawObject->scoreX + (kScorePlaces - static_cast<int>(digits.size())) * kDigitW;
  for (char digit : digits) {
    // Glyphs sit in a grid with a one-pixel line before each cell, hence the + 1 in both the step
    // and the offset. Digit 3 starts at 3 * (kDigitW + 1) + 1, and fontNr picks the row in the
    // same way. Without keying, the glyph's background has to match too.
    if (!ScreenShows(kFont, (kDigitW + 1) * (digit - '0') + 1, (kDigitH + 1) * DrawObject->fontNr + 1, x,
                     DrawObject->scoreY, kDigitW, kDigitH))
      return false;
    x += kDigitW;
  }
  return true;
}

// The next-piece box shows the tile of the piece dealt next.
bool NextPieceShown() {
  constexpr int kTilesPerRow = kNextPieceSurfaceW / kNextPieceTileW;
  const int piece = GameLogic->nextType;
  // Tiles are numbered left to right, then down: if four fitted in a row, piece 5 would be at
  // column 1, row 1. The comparison is keyed because the see-through pixels of a tile leave the
  // box's own background on the screen.
  return ScreenShows(kNextPiece, kNextPieceTileW * (piece % kTilesPerRow), kNextPieceTileH * (piece / kTilesPerRow),
                     DrawObject->nextPieceX, DrawObject->nextPieceY, kNextPieceTileW, kNextPieceTileH, true);
}

// The game-over picture (the back buffer's corner) in the middle of the screen.
bool GameOverShownInTheMiddle() {
  // The odd height is rounded up before halving, so the picture's top is 22 rows above the middle,
  // not 21. At 640x480 its corner is at (320 - 70, 240 - 22) = (250, 218).
  constexpr int kGameOverW = 140, kGameOverH = 43;
  return ScreenShows(kBackBuffer, 0, 0, GlobalSettings.xres / 2 - kGameOverW / 2,
                     GlobalSettings.yres / 2 - (kGameOverH + 1) / 2, kGameOverW, kGameOverH, true);
}

// Gives an empty string when everything was found, so that comparing with "" prints the missing
// text when a test fails.
std::string Missing(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
  std::string missing;
  return testsupport::ContainsInOrder(log, expected, &missing) ? std::string() : missing;
}

// A modder's files in other cases than the game names them: the settings file, a level file, and the
// pictures that level file names in yet another case. Plain files are found without regard to case.
TEST(WholeProgram, PlainFilesAreFoundWhateverTheirCase) {
  namespace fs = std::filesystem;
  ProgramRun run;
  run.settings = programtest::Settings({});
  run.plainFiles = true;
  // The names are relative, so this needs the scratch folder as working directory and the archive
  // already unpacked there.
  run.beforeStart = [] {
    fs::rename("vexlin.cfg", "VexLin.CFG");
    // Binary mode keeps every byte outside the replaced names as it was, line ends included.
    std::ifstream in("theme1.dat", std::ios::binary);
    std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Windows refuses to delete a file that is still open, so the stream is closed before the
    // remove below.
    in.close();
    for (const char* name : {"theme1bg.pcx", "theme1fr.pcx", "theme1st.pcx", "theme1np.pcx", "theme1go.pcx"}) {
      std::string upper = name;
      // The cast to unsigned char matters because toupper is undefined for negative values other
      // than EOF.
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Upper-casing keeps the length, so nothing else in the level file moves. If a name were not
      // in the file, find would give npos and replace would throw.
      level.replace(level.find(name), upper.size(), upper);
    }
    // The old file goes first: on a file system that ignores case, writing Theme1.Dat over it
    // would keep the old spelling, and nothing would be tried.
    fs::remove("theme1.dat");
    testsupport::WriteFile("Theme1.Dat", level);
    fs::rename("theme1bg.pcx", "Theme1Bg.pcx");
  };
  // Return starts a game and Escape ends it. Back in the menu the first entry is still selected,
  // so one Up wraps round to the last entry, quit.
  run.steps = {{kMenuUp, 1, 300, Tap(VK_RETURN)},
               {"level loaded", 1, 1500, Tap(VK_ESCAPE)},
               {kMenuUp, 2, 300, Tap(VK_UP)},
               {"", 1, 400, Tap(VK_RETURN)}};
  const programtest::Outcome outcome = programtest::RunProgram(run);
  EXPECT_EQ(outcome.stepsDone, run.steps.size());
  EXPECT_TRUE(outcome.messageBoxes.empty()) << "the settings file was found";
  EXPECT_EQ(Missing(outcome.log, {"Trying to open file : theme1.dat", "Using background THEME1BG.PCX",
                                  "Using frame THEME1FR.PCX", "level loaded", "****** END OF LOG ********"}),
            "");
  // rfind with position 0 is a starts-with test: it returns 0 only for a line that begins with the
  // text.
  for (const std::string& line : outcome.log) {
    EXPECT_NE(line.rfind("Error opening", 0), 0u) << line;
    EXPECT_NE(line.rfind("Error loading", 0), 0u) << line;
  }
}

// Besides the log, a few probes of the screen where it matters: the menu's highlight moving, the
// score's digits, the next-piece box and the game-over picture's place.
TEST(WholeProgram, RunsFromStartToQuitThroughEveryScreen) {
  // The steps fill this in while the program runs and the checks read it afterwards, when the
  // game's objects are gone. The lambdas hold it by reference, so it must outlive RunProgram.
  struct Seen {
    std::vector<std::vector<uint32_t>> menu, highlighted;  // every entry before and after Down
    bool nextPieceAtStart = false, scoreAtStart = false;
    bool nextPieceAfterDrop = false, scoreAfterDrop = false;
    int32_t droppedScore = 0;
    bool gameOverInTheMiddle = false;
  } seen;
  const auto entries = [] {
    std::vector<std::vector<uint32_t>> all;
    for (int entry = 0; entry < kMenuEntries; ++entry) all.push_back(EntryPixels(entry));
    return all;
  };
  // Joins two actions into one step, run in the order given. Both are captured by value because
  // the step keeps them after this call has returned.
  const auto then = [](std::function<void()> first, std::function<void()> second) {
    return [first, second] {
      first();
      second();
    };
  };
  ProgramRun run;
  run.settings = programtest::Settings({});
  // The menu remembers its selection between showings, and the key counts depend on that. Entries
  // run play 0, style 1, help 2, credits 3, quit 4. The game leaves 0 selected, so two Downs reach
  // help; one more reaches credits; two Ups go back to style; three Downs reach quit. Adding or
  // moving an entry means recounting these presses. The number beside kMenuUp counts showings over
  // the whole log.
  run.steps = {
      {"About to create avi surface", 1, 300, Tap(VK_ESCAPE)},           // skip the intro
      {kMenuUp, 1, 300, then(Dump("program-menu"), [&] { seen.menu = entries(); })},
      {"", 1, 100, Tap(VK_DOWN)},
      {"", 1, 400, then(Dump("program-menu-highlight"), [&] { seen.highlighted = entries(); })},
      {"", 1, 100, Tap(VK_UP)},
      {"", 1, 400, Tap(VK_RETURN)},                                       // play
      {"level loaded", 1, 1500, then(Dump("program-game"), [&] {
         seen.nextPieceAtStart = NextPieceShown();
         seen.scoreAtStart = ScoreShown();
       })},
      {"", 1, 100, Tap(VK_LEFT)},
      {"", 1, 300, Tap(VK_SPACE)},
      {"", 1, 1500, then([&] {
         // The probes come before the Escape in the same step, while the game and its score field
         // are still on the screen.
         seen.nextPieceAfterDrop = NextPieceShown();
         seen.scoreAfterDrop = ScoreShown();
         seen.droppedScore = GameLogic->score;
       }, Tap(VK_ESCAPE))},                                               // end the game
      {"Loaded sound : data\\data009.pxd", 1, 400, then(Dump("program-game-over"), [&] {
         // Has to run while the game-over screen is up, since the picture is compared with what
         // the back buffer's corner holds at that moment.
         seen.gameOverInTheMiddle = GameOverShownInTheMiddle();
       })},
      {kMenuUp, 2, 300, Tap(VK_DOWN)},
      {"", 1, 400, Tap(VK_DOWN)},
      {"", 1, 400, TurnWheel()},                                          // help
      {"", 1, 500, Dump("program-help")},
      {"", 1, 100, Tap(VK_ESCAPE)},
      {kMenuUp, 3, 300, Tap(VK_DOWN)},
      {"", 1, 400, TurnWheel()},                                          // credits
      {"", 1, 500, Dump("program-credits")},
      {"", 1, 100, Tap(VK_ESCAPE)},
      {kMenuUp, 4, 300, Tap(VK_UP)},
      {"", 1, 400, Tap(VK_UP)},
      {"", 1, 400, Tap(VK_RETURN)},                                       // style switch
      {"", 1, 600, Tap(VK_DOWN)},
      {"", 1, 400, Tap(VK_DOWN)},
      {"", 1, 400, Tap(VK_DOWN)},
      {"", 1, 400, Tap(VK_RETURN)},                                       // quit
  };
  const programtest::Outcome outcome = programtest::RunProgram(run);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.stepsDone, run.steps.size());
  EXPECT_TRUE(outcome.messageBoxes.empty());
  EXPECT_EQ(GlobalSettings.style, 0);  // reset after the run
  // Only the order counts; other lines may come between. The credits picture appears twice because
  // quitting shows it again after the visit from the menu.
  const std::vector<std::string> expected = {
      "Logging set to  : 1",
      "-----------------**** FINISHED PARSING GLOBAL SETTINGS ****-----------------",
      "32 bit screen-mode initialized",
      "Primary surface created!",
      "Cursor surface created!",
      "*** PRIMARY SURFACE DATA : ***",
      "Finished loading font..",
      "Finished loading Block file..",
      "Finished loading Weapons file..",
      "Finished loading cursor file..",
      "Mouse acquired..:",
      "***** BRINGING UP SOUND SYSTEM *****",
      "Opening 32 channels for sound",
      "About to create avi surface",
      "Sucessfully allocated 6 channels for soundeffects",
      "Loaded mouseover sound",
      "Loaded select sound",
      kMenuUp,
      "All Game fields set up and ready for use..",
      "****** Changing level to level 1",
      "Trying to open file : theme1.dat",
      "level loaded",
      "Loaded sound : data\\data009.pxd",
      kMenuUp,
      "Finished decoding pcx file : help.pcx",
      kMenuUp,
      "Finished decoding pcx file : credits.pcx",
      kMenuUp,
      "quit selected..",
      "Finished decoding pcx file : credits.pcx",
      "Cleaning up Sound engine...",
      "Shutting down music...",
      "Shutting down menu samples...",
      "Channels for auto-effects released...",
      "All channels closed..",
      "Background playing stopped..",
      "Midas system succesfully shut down..",
      "Recieved quit message - deleting objects..",
      "Drawobject deleted...",
      "Game logic object deleted..",
      "Log object will be deleted now",
      "****** END OF LOG ********",
      "--** Ended Logging **---------------------------------------",
  };
  EXPECT_EQ(Missing(outcome.log, expected), "");
  // Stops here on an empty log, for which back() below would be undefined.
  ASSERT_FALSE(outcome.log.empty());
  EXPECT_EQ(outcome.log.back(), "--** Ended Logging **---------------------------------------");
  // Escape ended the game, so there is no game-over line.
  EXPECT_EQ(std::count(outcome.log.begin(), outcome.log.end(), "Game over..:"), 0);

  // A snapshot stays empty if its step never ran, so the sizes are asserted before anything is
  // indexed.
  ASSERT_EQ(seen.menu.size(), static_cast<size_t>(kMenuEntries));
  ASSERT_EQ(seen.highlighted.size(), static_cast<size_t>(kMenuEntries));
  EXPECT_NE(seen.highlighted[kMenuPlay], seen.menu[kMenuPlay]) << "the first entry kept its highlight";
  EXPECT_NE(seen.highlighted[kMenuStyle], seen.menu[kMenuStyle]) << "the second entry was not highlighted";
  // Moving from the first entry to the second may redraw only those two; the rest must be
  // identical to the pixel.
  for (int entry = kMenuHelp; entry < kMenuEntries; ++entry)
    EXPECT_EQ(seen.highlighted[entry], seen.menu[entry]) << "entry " << entry << " changed";
  EXPECT_TRUE(seen.nextPieceAtStart);
  EXPECT_TRUE(seen.scoreAtStart);
  EXPECT_TRUE(seen.nextPieceAfterDrop);
  EXPECT_GT(seen.droppedScore, 0) << "the hard drop scored nothing, so the digits were not tried";
  EXPECT_TRUE(seen.scoreAfterDrop);
  EXPECT_TRUE(seen.gameOverInTheMiddle);
}

// The name also becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct StartupFailure {
  const char* name;
  ProgramRun run;
  const char* errorText;
};

ProgramRun WithSettings() {
  ProgramRun run;
  run.settings = programtest::Settings({});
  return run;
}

// A single file can only be taken away once the archive is unpacked, so plainFiles has to go with
// remove.
ProgramRun WithoutGameFile(const std::string& name) {
  ProgramRun run = WithSettings();
  run.plainFiles = true;
  run.remove = {name};
  return run;
}

ProgramRun WithDisplayRefusingBothDepths() {
  ProgramRun run = WithSettings();
  // Deferred to beforeStart because the cases are built when the tests are registered; a direct
  // call here would not belong to this run alone.
  run.beforeStart = [] { displaytest::RefuseAllDepths(); };
  return run;
}

std::vector<StartupFailure> StartupFailures() {
  // The first case's default Run has empty settings, which means no settings file is written. The
  // texts are compared whole, so line breaks and the space after one of them count.
  return {
      {"MissingSettingsFile", ProgramRun{}, "File missing : vexlin.cfg.\nGame installation is corrupted - please reinstall."},
      {"DisplayRefusesBothDepths", WithDisplayRefusingBothDepths(),
       "Could not initialize graphics mode.\n Make sure you have a video card installed which can\ndisplay "
       "graphics at 640x480 in 24 or 32bit."},
      {"MissingFontImage", WithoutGameFile("font.pcx"),
       "Could not find game file. Game installation is corrupted.\nPlease reinstall game."},
      {"MissingTitleImage", WithoutGameFile("title.pcx"), "Could not show initial graphic. Aborting.."},
  };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing case is printed as raw bytes.
void PrintTo(const StartupFailure& failure, std::ostream* out) { *out << failure.name; }

class StartupFailureTest : public testing::TestWithParam<StartupFailure> {};

TEST_P(StartupFailureTest, ShowsItsErrorBoxAndEndsWithoutShuttingDown) {
  const programtest::Outcome outcome = programtest::RunProgram(GetParam().run);
  EXPECT_EQ(outcome.result, kStartUpFailed) << "a launcher can tell that start-up failed";
  // Asserted, not expected, because the next line indexes the first box.
  ASSERT_EQ(outcome.messageBoxes.size(), 1u);
  EXPECT_EQ(outcome.messageBoxes[0], GetParam().errorText);
  // These come from the normal quit sequence, which a failed start must not enter.
  for (const char* line : {"quit selected..", "Cleaning up Sound engine...", "****** END OF LOG ********"}) {
    EXPECT_EQ(std::count(outcome.log.begin(), outcome.log.end(), line), 0) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupFailureTest, testing::ValuesIn(StartupFailures()),
                         [](const testing::TestParamInfo<StartupFailure>& info) { return info.param.name; });

}  // namespace
