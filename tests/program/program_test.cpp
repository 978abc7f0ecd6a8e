// The whole program in the test back end: start-up, intro, menu, a game, help, credits, the style
// switch and quit, against the log; and the start-up failures, each with its error box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/globals.h"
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
  run.beforeStart = [] {
    fs::rename("vexlin.cfg", "VexLin.CFG");
    std::ifstream in("theme1.dat", std::ios::binary);
    std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (const char* name : {"theme1bg.pcx", "theme1fr.pcx", "theme1st.pcx", "theme1np.pcx", "theme1go.pcx"}) {
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      level.replace(level.find(name), upper.size(), upper);
    }
    fs::remove("theme1.dat");
    testsupport::WriteFile("Theme1.Dat", level);
    fs::rename("theme1bg.pcx", "Theme1Bg.pcx");
  };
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
  for (const std::string& line : outcome.log) {
    EXPECT_NE(line.rfind("Error opening", 0), 0u) << line;
    EXPECT_NE(line.rfind("Error loading", 0), 0u) << line;
  }
}

TEST(WholeProgram, RunsFromStartToQuitThroughEveryScreen) {
  ProgramRun run;
  run.settings = programtest::Settings({});
  run.steps = {
      {"About to create avi surface", 1, 300, Tap(VK_ESCAPE)},           // skip the intro
      {kMenuUp, 1, 300, Dump("program-menu")},
      {"", 1, 100, Tap(VK_DOWN)},
      {"", 1, 400, Dump("program-menu-highlight")},
      {"", 1, 100, Tap(VK_UP)},
      {"", 1, 400, Tap(VK_RETURN)},                                       // play
      {"level loaded", 1, 1500, Dump("program-game")},
      {"", 1, 100, Tap(VK_LEFT)},
      {"", 1, 300, Tap(VK_SPACE)},
      {"", 1, 1500, Tap(VK_ESCAPE)},                                      // end the game
      {"Loaded sound : data\\data009.pxd", 1, 400, Dump("program-game-over")},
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
  ASSERT_FALSE(outcome.log.empty());
  EXPECT_EQ(outcome.log.back(), "--** Ended Logging **---------------------------------------");
  // Escape ended the game, so there is no game-over line.
  EXPECT_EQ(std::count(outcome.log.begin(), outcome.log.end(), "Game over..:"), 0);
}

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

ProgramRun WithoutGameFile(const std::string& name) {
  ProgramRun run = WithSettings();
  run.plainFiles = true;
  run.remove = {name};
  return run;
}

ProgramRun WithDisplayRefusingBothDepths() {
  ProgramRun run = WithSettings();
  run.beforeStart = [] { displaytest::RefuseAllDepths(); };
  return run;
}

std::vector<StartupFailure> StartupFailures() {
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

void PrintTo(const StartupFailure& failure, std::ostream* out) { *out << failure.name; }

class StartupFailureTest : public testing::TestWithParam<StartupFailure> {};

TEST_P(StartupFailureTest, ShowsItsErrorBoxAndEndsWithoutShuttingDown) {
  const programtest::Outcome outcome = programtest::RunProgram(GetParam().run);
  EXPECT_EQ(outcome.result, 0);
  ASSERT_EQ(outcome.messageBoxes.size(), 1u);
  EXPECT_EQ(outcome.messageBoxes[0], GetParam().errorText);
  for (const char* line : {"quit selected..", "Cleaning up Sound engine...", "****** END OF LOG ********"}) {
    EXPECT_EQ(std::count(outcome.log.begin(), outcome.log.end(), line), 0) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupFailureTest, testing::ValuesIn(StartupFailures()),
                         [](const testing::TestParamInfo<StartupFailure>& info) { return info.param.name; });

}  // namespace
