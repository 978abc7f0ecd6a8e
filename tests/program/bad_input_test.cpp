// SPDX-License-Identifier: GPL-2.0-or-later
// The whole program on a game directory with one thing broken: settings out of range, missing or
// damaged images, level files, archive, sounds and videos. Each case ends in a running game or in a
// clean stop with its error box, and says which log lines show why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/entry.h"
#include "app/globals.h"
#include "game/game_logic.h"
#include "platform/input/input_keys.h"
#include "platform/core/core_window.h"
#include "platform/core/core_test_mode.h"
#include "program/autoplayer.h"
#include "program/program_harness.h"
#include "resources/archive.h"
#include "support/test_support.h"
#include "writers/avi_writer.h"

namespace {

using programtest::kClosingBanner;
using programtest::kMenuUp;
using programtest::kShutdownLines;
using programtest::Outcome;
using programtest::Step;
using programtest::Tap;
using ProgramRun = programtest::Run;

const std::string kGameSetUp = "All Game fields set up and ready for use..";
constexpr char kGameFileBox[] = "Could not find game file. Game installation is corrupted.\nPlease reinstall game.";
constexpr char kGraphicsModeBox[] =
    "Could not initialize graphics mode.\n Make sure you have a video card installed which can\ndisplay graphics "
    "at 640x480 in 24 or 32bit.";
constexpr char kInitialGraphicBox[] = "Could not show initial graphic. Aborting..";
// Far beyond any run of the scripts below: past it the program counts as hung and is asked to close.
constexpr uint32_t kDeadlineMs = 10 * 60 * 1000;

// How a run ends.
enum class Exit {
  kPlaysAndQuits,       // menu, a game, the help screen, then the quit entry
  kPlaysWithoutALog,    // the same on a timed script: there is no log to follow
  kPlaysABombAndQuits,  // menu, a game in which the test's player fires a bomb, then the quit entry
  kErrorBox,            // start-up stops with the error box, without the shutdown steps
};

// The game directory as shipped (images and level files in the archive) or unpacked into plain files.
enum class Files { kArchive, kPlain };

// What a case expects: how the run ends, the error box's text (when it stops with one) and log lines
// that must appear, in this order.
struct Expected {
  Exit exit;
  const char* box;
  std::vector<std::string> lines;
};

Expected Runs(std::vector<std::string> lines) { return {Exit::kPlaysAndQuits, nullptr, std::move(lines)}; }
Expected Stops(const char* box, std::vector<std::string> lines) { return {Exit::kErrorBox, box, std::move(lines)}; }

struct BadInput {
  std::string name;
  std::vector<std::string> settings;  // "key value" lines over the shipped settings
  Files files;
  std::vector<std::string> remove;  // with plain files: game files taken away
  std::function<void()> spoil;      // breaks a file of the game directory (the working directory)
  Expected expected;
};

BadInput WithSetting(std::string name, std::string line, Expected expected) {
  return {std::move(name), {std::move(line)}, Files::kArchive, {}, nullptr, std::move(expected)};
}
BadInput WithoutFile(std::string name, std::string file, Expected expected) {
  return {std::move(name), {}, Files::kPlain, {std::move(file)}, nullptr, std::move(expected)};
}
BadInput WithSpoilt(std::string name, Files files, std::function<void()> spoil, Expected expected) {
  return {std::move(name), {}, files, {}, std::move(spoil), std::move(expected)};
}

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

std::vector<uint8_t> Bytes(const std::string& path) {
  const std::string text = testsupport::ReadFile(path);
  return {text.begin(), text.end()};
}

void PutInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

int32_t GetInt32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<int32_t>(value);
}

constexpr char kArchivePath[] = "data/vexlin.jf";

// The shipped archive with its bytes changed by `change`.
std::function<void()> SpoilArchive(std::function<void(std::vector<uint8_t>&)> change) {
  return [change] {
    std::vector<uint8_t> bytes = Bytes(kArchivePath);
    change(bytes);
    testsupport::WriteFile(kArchivePath, bytes);
  };
}

// Moves one member's data offset past the end of the archive file.
void MoveMemberPastTheEnd(std::vector<uint8_t>& bytes, const std::string& member) {
  const int32_t directory = GetInt32(bytes, 4);
  const auto key = static_cast<uint8_t>(directory & 0xFF);
  for (size_t at = static_cast<size_t>(directory); at < bytes.size();) {
    const size_t end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), 0) - bytes.begin();
    std::string name(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(end));
    JfDecodeName(name.data(), key);
    if (name == member) {
      PutInt32(bytes, end + 1, static_cast<int32_t>(bytes.size()) + 4096);
      return;
    }
    at = end + 9;
  }
  FAIL() << member << " is not in the archive";
}

// The writer's video with its one stream spoilt: kAudio turns the stream header's type from video to
// audio; kNone turns the stream's list into a chunk that readers skip, which leaves no stream at all.
enum class StreamLeft { kAudio, kNone };

void WriteVideoWithoutVideoStream(const std::string& path, StreamLeft left) {
  const std::vector<std::vector<uint8_t>> frames(4, std::vector<uint8_t>(16 * 12 * 3, 0x80));
  std::string error;
  ASSERT_TRUE(WriteAviFile(path, AviCodec::kRawDib, 16, 12, 10, frames, &error)) << error;
  std::vector<uint8_t> bytes = Bytes(path);
  const std::string mark = left == StreamLeft::kAudio ? "strh" : "strl";
  auto at = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
  ASSERT_NE(at, bytes.end());
  if (left == StreamLeft::kAudio) {
    ASSERT_EQ(std::string(at + 8, at + 12), "vids");
    std::memcpy(&*(at + 8), "auds", 4);
  } else {
    ASSERT_EQ(std::string(at - 8, at - 4), "LIST");
    std::memcpy(&*(at - 8), "JUNK", 4);
  }
  testsupport::WriteFile(path, bytes);
}

std::vector<BadInput> Cases() {
  std::vector<BadInput> cases;
  // Sizes the display cannot take stop start-up; letters read as 0.
  for (const std::string key : {"xres", "yres"}) {
    const std::string logged = key == "xres" ? "Xres set to  : " : "Yres set to  : ";
    for (const std::string value : {"0", "-1", "100000", "abc"}) {
      cases.push_back(WithSetting(key + "_" + (value == "-1" ? "Minus1" : value), key + " " + value,
                                  Stops(kGraphicsModeBox, {logged + (value == "abc" ? "0" : value),
                                                           "System does not support neither 24bit nor 32bit graphics "
                                                           "mode - aborting!"})));
    }
  }
  const std::vector<BadInput> others = {
      // The game keeps its starting level within its tables.
      WithSetting("level_Minus5", "level -5",
                  Runs({"Starting level : -5", kGameSetUp, "****** Changing level to level 1", "level loaded"})),
      WithSetting("level_0", "level 0",
                  Runs({"Starting level : 0", kGameSetUp, "****** Changing level to level 1", "level loaded"})),
      WithSetting("level_11", "level 11",
                  Runs({"Starting level : 11", kGameSetUp, "****** Changing level to level 10", "level loaded"})),
      WithSetting("level_1000", "level 1000",
                  Runs({"Starting level : 1000", kGameSetUp, "****** Changing level to level 10", "level loaded"})),
      WithSetting("style_7", "style 7", Runs({"Game style : 7", kMenuUp, kGameSetUp, "level loaded"})),
      WithSpoilt("NoDataFolder", Files::kPlain, nullptr, {Exit::kPlaysWithoutALog, nullptr, {}}),
      // The four images of start-up and the title and menu screens are needed; the others are not.
      WithoutFile("Missing_font", "font.pcx",
                  Stops(kGameFileBox, {"Error opening pcx file : font.pcx", "Error loading pcx with font.."})),
      WithoutFile("Missing_blocks", "blocks.pcx",
                  Stops(kGameFileBox, {"Error opening pcx file : blocks.pcx", "Error loading pcx with blocks..:"})),
      WithoutFile("Missing_weapons", "weapons.pcx",
                  Stops(kGameFileBox, {"Error opening pcx file : weapons.pcx", "Error loading pcx with weapons..."})),
      WithoutFile(
          "Missing_curser01", "curser01.pcx",
          Stops(kGameFileBox, {"Error opening pcx file : curser01.pcx", "Error loading pcx file with cursor.."})),
      WithoutFile("Missing_title", "title.pcx",
                  Stops(kInitialGraphicBox,
                        {"Error opening pcx file : title.pcx", "Error loading pcx : title.pcx from method ShowPcx"})),
      WithoutFile("Missing_menu02", "menu02.pcx",
                  Stops(kInitialGraphicBox, {"Error opening pcx file : menu02.pcx",
                                             "Error loading pcx : menu02.pcx from method ShowInitialMeny"})),
      WithoutFile(
          "Missing_help", "help.pcx",
          Runs({"Error opening pcx file : help.pcx", "Error loading pcx : help.pcx from method ShowPcx", kMenuUp})),
      WithoutFile("Missing_credits", "credits.pcx",
                  Runs({"quit selected..", "Error loading pcx : credits.pcx from method ShowPcx",
                        "Cleaning up Sound engine..."})),
      WithoutFile("Missing_theme1a", "theme1a.pcx",
                  Runs({kGameSetUp, "Error loading pcx : theme1a.pcx from method ShowPcx", "level loaded"})),
      WithoutFile("Missing_alert", "alert.pcx",
                  Runs({kGameSetUp, "Error loading pcx : alert.pcx from method LoadPcxToBackBuffer", "level loaded"})),
      WithoutFile("Missing_frame1", "frame1.pcx",
                  Runs({kGameSetUp, "Error loading pcx : frame1.pcx from method ShowPcxTrans", "level loaded"})),
      WithoutFile("MissingLevelFile", "theme1.dat",
                  Runs({kGameSetUp, "****** Changing level to level 1", "Error opening file : theme1.dat"})),
      WithoutFile("MissingBackground", "theme1bg.pcx",
                  Runs({"Using background theme1bg.pcx", "Error opening pcx file : theme1bg.pcx",
                        "Error loading pcx in method ShowLevel.:"})),
      // The archive as shipped, damaged.
      WithSpoilt("ArchiveBadMagic", Files::kArchive,
                 SpoilArchive([](std::vector<uint8_t>& bytes) { std::memcpy(bytes.data(), "JFMO", 4); }),
                 Stops(kGameFileBox, {"ERROR - The JF-file 'data\\vexlin.jf' is an invalid file-type!",
                                      "Error opening pcx file : font.pcx"})),
      WithSpoilt(
          "ArchiveDirectoryPastTheEnd", Files::kArchive, SpoilArchive([](std::vector<uint8_t>& bytes) {
            PutInt32(bytes, 4, static_cast<int32_t>(bytes.size()) + 4096);
          }),
          Stops(kGameFileBox, {"ERROR - Cannot locate the JF-file 'data\\vexlin.jf' directory! - Invalid argument",
                               "Error opening pcx file : font.pcx"})),
      WithSpoilt("ArchiveMemberPastTheEnd", Files::kArchive,
                 SpoilArchive([](std::vector<uint8_t>& bytes) { MoveMemberPastTheEnd(bytes, "help.pcx"); }),
                 Runs({"Started decoding pcx file : help.pcx", "Invalid pcx file!!",
                       "Error loading pcx : help.pcx from method ShowPcx", kMenuUp})),
      WithSpoilt(
          "EmptyPcx", Files::kPlain, [] { testsupport::WriteFile("blocks.pcx", ""); },
          Stops(kGameFileBox,
                {"Started decoding pcx file : blocks.pcx", "Invalid pcx file!!", "Error loading pcx with blocks..:"})),
      WithSpoilt(
          "WaveThatIsText", Files::kArchive,
          [] { testsupport::WriteFile("data/data001.pxd", "This is not a sound.\r\nJust words.\r\n"); },
          Runs({"Error loading sound for move in menu", "Loaded select sound", kMenuUp, kGameSetUp})),
      WithSpoilt(
          "IntroWithOnlyAnAudioStream", Files::kArchive,
          [] { WriteVideoWithoutVideoStream("data/data016.avi", StreamLeft::kAudio); },
          Runs({"About to create avi surface", "AVI file not found. data\\data016.avi", kMenuUp})),
      WithSpoilt(
          "IntroWithoutAnyStream", Files::kArchive,
          [] { WriteVideoWithoutVideoStream("data/data016.avi", StreamLeft::kNone); },
          Runs({"About to create avi surface", "AVI file not found. data\\data016.avi", kMenuUp})),
      WithSpoilt("BombVideoWithOnlyAnAudioStream", Files::kArchive,
                 [] { WriteVideoWithoutVideoStream("data/data000.avi", StreamLeft::kAudio); },
                 {Exit::kPlaysABombAndQuits,
                  nullptr,
                  {kGameSetUp, "About to create avi surface", "AVI file not found. data\\data000.avi"}}),
  };
  cases.insert(cases.end(), others.begin(), others.end());
  return cases;
}

// From the first menu: a game ended with Escape, the help screen (chosen with the wheel, which does
// not close it again as a held key would) left with Escape, then the quit entry.
std::vector<Step> PlayAndQuit(bool* gameRan) {
  return {{kMenuUp, 1, 300, Tap(VK_RETURN)},
          {kGameSetUp, 1, 8000, Tap(VK_ESCAPE)},  // past the alert, into the ticks
          {kMenuUp, 2, 300, Tap(VK_DOWN)},
          {"", 1, 400, Tap(VK_DOWN)},
          {"", 1, 400, programtest::TurnWheel()},
          {"", 1, 1000, Tap(VK_ESCAPE)},
          {kMenuUp, 3, 300, [gameRan] { *gameRan = GameLogic != nullptr; }},
          {"", 1, 0, Tap(VK_DOWN)},
          {"", 1, 400, Tap(VK_DOWN)},
          {"", 1, 400, Tap(VK_RETURN)}};
}

// The same game by the clock alone, for a run that writes no log.
std::vector<Step> PlayAndQuitByTime(bool* gameRan) {
  return {{"", 1, 6000, Tap(VK_RETURN)},
          {"", 1, 4000, Tap(VK_ESCAPE)},
          {"", 1, 6000, [gameRan] { *gameRan = GameLogic != nullptr; }},
          {"", 1, 0, Tap(VK_UP)},
          {"", 1, 400, Tap(VK_RETURN)}};
}

// A game played by the test's player until a bomb has blasted, then the quit entry.
std::vector<Step> PlayABombAndQuit(bool* gameRan) {
  return {{kMenuUp, 1, 300, Tap(VK_RETURN)},
          {kMenuUp, 2, 300, [gameRan] { *gameRan = GameLogic != nullptr; }},
          {"", 1, 0, Tap(VK_UP)},
          {"", 1, 400, Tap(VK_RETURN)}};
}

class BadInputTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, EndsAsStatedWithItsLogLines) {
  const BadInput& c = GetParam();
  ProgramRun run;
  run.settings = programtest::Settings(c.settings);
  run.plainFiles = c.files == Files::kPlain;
  run.remove = c.remove;
  run.withoutDataFolder = c.expected.exit == Exit::kPlaysWithoutALog;
  bool hung = false;
  autoplayer::Options player;
  player.done = [](const CGameLogic& game) {
    // Escape while a new piece is at the top, with nothing else under way.
    return autoplayer::Report().blasts >= 1 && game.pieceY <= kCellSize && game.effectPending == 0 &&
           game.armedWeapon == 0;
  };
  run.beforeStart = [&] {
    if (c.spoil) c.spoil();
    if (c.expected.exit == Exit::kPlaysABombAndQuits) autoplayer::Start(player);
    testmode::At(testmode::Now() + kDeadlineMs, [&hung] {
      hung = true;
      RequestClose();
    });
  };
  std::vector<std::string> leftLog;  // as the program left it: the clean-up closes the log later
  run.afterRun = [&] { leftLog = testsupport::ReadLines("data/vexlin.log"); };
  bool gameRan = false;
  if (c.expected.exit == Exit::kPlaysAndQuits) run.steps = PlayAndQuit(&gameRan);
  if (c.expected.exit == Exit::kPlaysWithoutALog) run.steps = PlayAndQuitByTime(&gameRan);
  if (c.expected.exit == Exit::kPlaysABombAndQuits) run.steps = PlayABombAndQuit(&gameRan);

  const Outcome outcome = programtest::RunProgram(run);
  if (c.expected.exit == Exit::kPlaysABombAndQuits) autoplayer::Stop();
  EXPECT_EQ(outcome.result, c.expected.exit == Exit::kErrorBox ? kStartUpFailed : 0) << "the exit status";
  EXPECT_FALSE(hung) << "still running after " << kDeadlineMs << " virtual ms";
  std::string missing;
  EXPECT_TRUE(testsupport::ContainsInOrder(outcome.log, c.expected.lines, &missing)) << "missing: " << missing;
  if (c.expected.exit == Exit::kErrorBox) {
    ASSERT_EQ(outcome.messageBoxes.size(), 1u);
    EXPECT_EQ(outcome.messageBoxes[0], c.expected.box);
    for (const std::string& line : kShutdownLines) {
      EXPECT_EQ(std::count(leftLog.begin(), leftLog.end(), line), 0) << line;
    }
    return;
  }
  EXPECT_TRUE(outcome.messageBoxes.empty());
  EXPECT_EQ(outcome.stepsDone, run.steps.size()) << "the script did not run to its quit";
  EXPECT_TRUE(gameRan);
  if (c.expected.exit == Exit::kPlaysABombAndQuits) {
    EXPECT_GE(autoplayer::Report().blasts, 1);
  }
  if (c.expected.exit == Exit::kPlaysWithoutALog) {
    EXPECT_TRUE(outcome.log.empty());
    return;
  }
  EXPECT_TRUE(testsupport::ContainsInOrder(outcome.log, kShutdownLines, &missing)) << "missing: " << missing;
  ASSERT_FALSE(outcome.log.empty());
  EXPECT_EQ(outcome.log.back(), kClosingBanner);
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

}  // namespace
