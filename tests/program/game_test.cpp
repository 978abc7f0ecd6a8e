// SPDX-License-Identifier: GPL-2.0-or-later
// Whole games in the test back end: the tick loop's endings on their own, the alert, and a game played
// by the test's player from the alert through a level change and a bomb cycle to the game-over picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/display/display_headless.h"
#include "platform/input/input_keys.h"
#include "platform/sound/sound_kit_headless.h"
#include "platform/core/core_window.h"
#include "program/autoplayer.h"
#include "program/program_harness.h"
#include "support/test_support.h"
#include "unit/game/game_fixture.h"
#include "writers/image_dump.h"

namespace {

using programtest::kMenuUp;

const std::string kFirstLevel = "****** Changing level to level 1";
const std::string kAlarmLoaded = "Loaded sound : data\\data003.pxd";
const std::string kGameOverSound = "Loaded sound : data\\data009.pxd";

// Returns an empty string when the log holds the expected lines in order, otherwise the text
// ContainsInOrder left in `missing`. Comparing the result with an empty string makes a failing
// test print that text instead of a bare false.
std::string Missing(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
  std::string missing;
  return testsupport::ContainsInOrder(log, expected, &missing) ? std::string() : missing;
}

// Compares whole lines, so a log line with extra text before or after `line` is not counted.
long Count(const std::vector<std::string>& log, const std::string& line) {
  return std::count(log.begin(), log.end(), line);
}

// How the game plays each of its sounds: the file, the rate and the volume.
struct SoundUse {
  const char* file;
  uint32_t rate;
  int volume;
};
// CheckedPlays looks entries up by file name and compares rate and volume exactly. Near values are
// distinct on purpose of the check: 22050 for data004 does not pass for the 22025 of data005.
const SoundUse kSoundUses[] = {
    {"data\\data001.pxd", 22050, 64}, {"data\\data002.pxd", 22050, 64}, {"data\\data003.pxd", 11000, 40},
    {"data\\data004.pxd", 22050, 64}, {"data\\data005.pxd", 22025, 64}, {"data\\data006.pxd", 22025, 64},
    {"data\\data007.pxd", 22025, 64}, {"data\\data008.pxd", 22025, 64}, {"data\\data009.pxd", 22025, 64},
    {"data\\data010.pxd", 11025, 64}, {"data\\data011.pxd", 22025, 50}, {"data\\data012.pxd", 22025, 64},
    {"data\\data013.pxd", 22025, 64},
};
const std::string kFiredSound = "data\\data006.pxd";
const std::string kGameOverFile = "data\\data009.pxd";

// Checks every play against the table; the files heard.
std::set<std::string> CheckedPlays(const std::vector<soundkittest::PlayRecord>& plays) {
  // A set, so a file heard many times appears once and a caller's count() gives 0 or 1.
  std::set<std::string> heard;
  for (const soundkittest::PlayRecord& play : plays) {
    const auto use = std::find_if(std::begin(kSoundUses), std::end(kSoundUses),
                                  [&play](const SoundUse& entry) { return play.file == entry.file; });
    // An unknown file fails the test but is skipped, because `use` points past the table and must
    // not be read. The remaining plays are still checked, and the unknown name stays out of the
    // result.
    if (use == std::end(kSoundUses)) {
      ADD_FAILURE() << "a sound the game does not have: " << play.file;
      continue;
    }
    EXPECT_EQ(play.rate, use->rate) << play.file;
    EXPECT_EQ(play.volume, use->volume) << play.file;
    heard.insert(play.file);
  }
  return heard;
}

// Every playing of `file` played to its end.
std::string CutPlayings(const std::vector<soundkittest::PlayRecord>& plays, const std::string& file) {
  // A playing counts as cut if it did not end or was not whole. Three playings with one of them
  // stopped early give "1 of 3 cut short" after no file name.
  int count = 0, cut = 0;
  for (const soundkittest::PlayRecord& play : plays) {
    if (play.file != file) continue;
    ++count;
    if (!play.ended || !play.whole) ++cut;
  }
  // Zero playings is reported as a failure of its own; otherwise a sound that was not heard would
  // pass as one that was not cut.
  if (count == 0) return file + " never played";
  return cut == 0 ? std::string() : std::to_string(cut) + " of " + std::to_string(count) + " cut short";
}

// Counts the mixed frames that reached full scale, and the peak.
struct ClipWatch {
  // Start hands the mixer a callback that holds `this`, so the object must stay alive and in place
  // for as long as mixing goes on. The counters are not reset by Start.
  size_t clipped = 0;
  int peak = 0;
  void Start() {
    soundkittest::WatchMix([this](const int16_t* frames, size_t count) {
      for (size_t frame = 0; frame < count; ++frame) {
        // Samples are interleaved, left at 2 * frame and right just after it. The int16_t values
        // are promoted to int before abs, so -32768 becomes 32768 without overflow and counts as
        // clipped below.
        const int left = std::abs(frames[2 * frame]), right = std::abs(frames[2 * frame + 1]);
        peak = std::max({peak, left, right});
        // A frame counts once even if both channels reach full scale.
        if (std::max(left, right) >= 32767) ++clipped;
      }
    });
  }
};

// ---- The tick loop and its ending, on a game object of its own (sound off) ----

TEST_F(GameTest, APieceThatCannotLeaveTheTopRowEndsTheGameAndTheNextPieceIsStillDealt) {
  // Row 0 stays open while every row below it is full, so a piece dealt at the top has nowhere to
  // fall.
  for (int row = 1; row < kFieldRows; ++row) FillRow(row);
  Game().RollBlockValues();
  Game().NextPiece();
  // Read before the game runs: the final landing moves this type into pieceType, which is how the
  // check below proves that the next piece was dealt.
  const int32_t dealtNext = Game().nextType;
  const uint32_t start = testmode::Now();
  const MSG message = Game().RunGame();
  const uint32_t spent = testmode::Now() - start;
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(CountLines("Game over..:"), 1);
  EXPECT_EQ(Game().rowsCleared, 0) << "the final landing clears no rows";
  EXPECT_EQ(FilledInRow(20), kFieldColumns);
  EXPECT_EQ(Game().pieceType, dealtNext) << "the landing that ended the game still brought on the next piece";
  EXPECT_EQ(Game().level, 1);
  // The clock is the test's own, so the bound can be exact: 485 + 2500 = 2985 ms at the least.
  EXPECT_GE(spent, 485u + 2500u) << "one tick, then the game-over picture's wait";
  EXPECT_EQ(Missing(LogLines(), {kFirstLevel, "Game over..:"}), "");
}

// One way of pressing Escape, with the range of time RunGame may take: minSpent is included,
// maxSpent is not.
struct EscapeCase {
  const char* name;
  uint32_t pressAt;  // after the start of the game
  uint32_t holdMs;
  uint32_t minSpent, maxSpent;
};

class EscapeTest : public GameTest, public ::testing::WithParamInterface<EscapeCase> {};

// The key press is scheduled before RunGame, which does not return until the game and its closing
// picture are over. The absence of the "Game over..:" line separates this ending from one caused
// by a piece stuck at the top.
TEST_P(EscapeTest, EscapeEndsTheGameAtTheNextTickWithoutTheGameOverLine) {
  const EscapeCase& c = GetParam();
  Game().RollBlockValues();
  Game().NextPiece();
  const uint32_t start = testmode::Now();
  testmode::TapKey(VK_ESCAPE, start + c.pressAt, c.holdMs);
  const MSG message = Game().RunGame();
  const uint32_t spent = testmode::Now() - start;
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(CountLines("Game over..:"), 0);
  EXPECT_GE(spent, c.minSpent);
  EXPECT_LT(spent, c.maxSpent);
}

// For the tap at 1000 ms the range is 3500 to 4385: the press plus the picture, then room for one
// full tick of 485 and 400 ms of slack. The key held from 10 ms on is seen at the first tick,
// hence 2985 to 3385; a picture ended by that key would fall short of the lower bound.
INSTANTIATE_TEST_SUITE_P(
    GameLoop, EscapeTest,
    // The game-over picture stays 2500 ms: an Escape still held from the game does not end it.
    ::testing::Values(EscapeCase{"Tapped", 1000, 30, 1000 + 2500, 1000 + 485 + 2500 + 400},
                      EscapeCase{"HeldOn", 10, 100000, 485 + 2500, 485 + 2500 + 400}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST_F(GameTest, ABombThatLandsAtTheTopStillBlastsBeforeTheGameEnds) {
  for (int row = 1; row < kFieldRows; ++row) FillRow(row);
  // The bomb has to be scored and fired before NextPiece, since that call is what turns the fired
  // weapon into the piece in play. The ASSERT below confirms it before the game is run.
  Game().ScoreBomb();
  Game().FireWeapon(kBomb);
  Game().RollBlockValues();
  Game().NextPiece();  // the bomb piece comes into play over the full rows
  ASSERT_EQ(Game().pieceType, kBombPiece);
  Game().RunGame();
  // The order matters here: the game-over line comes first and the blast still follows it.
  EXPECT_EQ(Missing(LogLines(), {"Scored a bomb..", kFirstLevel, "Game over..:", "Entering bomb effect"}), "");
  // The bomb settled in row 0 with its block at column 8, row 1.
  for (int column = 7; column <= 9; ++column) {
    // The blast clears a square of three by three around column 8, row 1. Rows 1 and 2 were full
    // beforehand, so their gaps can come from nothing but the blast.
    for (int row = 0; row <= 2; ++row) EXPECT_FALSE(Filled(column, row)) << column << ", " << row;
  }
  // These two cells lie just outside the square, one to its left and one below it, and show that
  // the blast went no further.
  EXPECT_TRUE(Filled(6, 1));
  EXPECT_TRUE(Filled(8, 3));
  EXPECT_EQ(Game().armedWeapon, 0);
  EXPECT_EQ(Draw().avi, nullptr);
}

TEST_F(GameTest, ABombStillArmedWhenTheGameEndsLeavesNoVideoOpen) {
  Game().RollBlockValues();
  Game().NextPiece();
  // Scoring the bomb already opens the video, before anything is fired; the ASSERT below makes
  // sure there is something for the end of the game to close.
  Game().ScoreBomb();
  ASSERT_NE(Draw().avi, nullptr);
  testmode::TapKey(VK_ESCAPE, testmode::Now() + 10, 100000);
  Game().RunGame();
  // The weapon is still armed after RunGame, so the video was closed by the ending itself and not
  // by the weapon being used up.
  EXPECT_EQ(Game().armedWeapon, kBomb) << "the bomb is never fired";
  EXPECT_EQ(Draw().avi, nullptr) << "the next game starts without a video";
}

// Left and Down held on through the game: every new piece moves left at once, before and after a
// level change, with no release in between.
TEST_F(GameTest, HeldKeysKeepActingAcrossNewPiecesAndALevelChange) {
  Game().RollBlockValues();
  Game().NextPiece();
  const uint32_t start = testmode::Now();
  // Both keys go down at 10 ms and the script holds no release for them, so a game that waited for
  // a fresh press after a new piece or level would leave later pieces in the starting column.
  testmode::SetKeyScript({{start + 10, VK_LEFT, true}, {start + 10, VK_DOWN, true}});
  testmode::TapKey(VK_ESCAPE, start + 12000, 30);
  // Raises the row count to the level's goal directly, so the level change does not depend on how
  // the pieces happen to land.
  testmode::At(start + 5000, [this] { Game().rowsCleared = Game().nextLevelRows; });
  // Each piece as it came into play: the level then, and how far left it got.
  struct Piece {
    int32_t level;
    int32_t leftmost;
  };
  std::vector<Piece> pieces;
  // Starts at the largest value so that the first look counts as a new piece. That also guarantees
  // `pieces` has an entry before back() is used.
  int32_t lastY = INT32_MAX;
  // Samples the game every 5 ms of virtual time by scheduling itself again. It refers to the
  // locals of this test, so they must outlive the RunGame call that lets it run.
  std::function<void()> watch = [&] {
    // A falling piece's pieceY grows, so a smaller value than at the last look means a new piece
    // at the top. A drop from 300 to 0, for example, opens a new entry with the level of that
    // moment.
    if (Game().pieceY < lastY) pieces.push_back({Game().level, Game().pieceX});
    lastY = Game().pieceY;
    pieces.back().leftmost = std::min(pieces.back().leftmost, Game().pieceX);
    testmode::At(testmode::Now() + 5, watch);
  };
  testmode::At(start + 20, watch);
  Game().RunGame();
  ASSERT_GE(pieces.size(), 4u);
  int afterLevelChange = 0;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {  // the last one may have come just before Escape
    // Each finished piece must have got at least two cells to the left of where it started.
    EXPECT_LE(pieces[i].leftmost, kStartX - 2 * kCellSize) << "piece " << i << " at level " << pieces[i].level;
    // The level was stored when the piece appeared, so this counts pieces that came into play
    // after the change and moved with keys pressed long before it.
    if (pieces[i].level == 2) ++afterLevelChange;
  }
  EXPECT_GE(afterLevelChange, 1);
}

// ---- The alert, in the whole program ----

struct AlertCase {
  const char* name;
  std::vector<std::string> remove;  // game files taken away
  bool keyHeld;                     // Space held from the alarm's load on
  bool shown;                       // the alert's pictures appear
  uint32_t minSpent, maxSpent;      // from the alarm's load to the first level change (the last
                                    // blink also waits for the alarm to end)
};

class AlertTest : public ::testing::TestWithParam<AlertCase> {};

// Gives the largest absolute 16-bit sample in a game sound, or -1 if the file cannot be loaded. As
// a measured peak is at least 0, the -1 makes the comparison in AlertSoundChecks fail instead of
// passing unnoticed.
int FilePeak(const std::string& name) {
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV((std::string(OMBRIX_GAME_DIR) + "/data/" + name).c_str(), &spec, &buffer, &length) == nullptr) return -1;
  int peak = 0;
  for (Uint32 i = 0; i + 1 < length; i += 2) {
    // Copied with memcpy because the buffer is made of bytes. The widening to int before abs keeps
    // -32768 from overflowing.
    int16_t value;
    std::memcpy(&value, buffer + i, 2);
    peak = std::max(peak, std::abs(static_cast<int>(value)));
  }
  // SDL allocated the buffer, so SDL has to free it; the failed load above returns before there is
  // one.
  SDL_FreeWAV(buffer);
  return peak;
}

// What the alert sounds like, from the alarm's load to the first level: never clipped, and when
// skipped by a held key no louder than the voice alone.
void AlertSoundChecks(const AlertCase& c, const std::vector<int16_t>& heard) {
  // Both channels are folded into one value per frame, with the same full-scale limit of 32767 as
  // ClipWatch.
  size_t clipped = 0;
  int peak = 0;
  for (size_t frame = 0; frame < heard.size() / 2; ++frame) {
    const int value = std::max(std::abs(heard[2 * frame]), std::abs(heard[2 * frame + 1]));
    peak = std::max(peak, value);
    if (value >= 32767) ++clipped;
  }
  EXPECT_EQ(clipped, 0u) << "peak " << peak;
  if (c.keyHeld) {
    // With the key held the alarm and the voice could overlap while the alert is cut short; a peak
    // above that of the voice file would show that something else was mixed in with it.
    EXPECT_LE(peak, FilePeak("data004.pxd")) << "louder than the voice alone";
  }
}

TEST_P(AlertTest, TheAlertBlinksTwelveTimesUnlessAKeyOrASampleCutsItShort) {
  const AlertCase& c = GetParam();
  // Both times are set by steps of the run below: one at the alarm's load, the other at the first
  // level's log line. Their difference is the length of the alert.
  uint32_t loadedAt = 0, levelAt = 0;
  std::vector<int16_t> heard;
  programtest::Run run;
  run.settings = programtest::Settings({});
  // The harness is asked for plain files in just those cases that take a game file away.
  run.plainFiles = !c.remove.empty();
  run.remove = c.remove;
  run.beforeStart = [] { soundkittest::SetDeviceBuffer(1024); };
  // Each step gives a log line, which occurrence of it to wait for, a delay in ms and an action.
  // The capture starts and stops in the same steps that take the times, so the sound covers
  // exactly the measured span. Space is released there in every case, so that it does not act on
  // the game.
  run.steps = {
      {"About to create avi surface", 1, 300, programtest::Tap(VK_ESCAPE)},
      {kMenuUp, 1, 300, programtest::Tap(VK_RETURN)},
      {kAlarmLoaded, 1, 0,
       [&] {
         loadedAt = testmode::Now();
         soundkittest::StartCapture();
         if (c.keyHeld) testmode::PressKey(VK_SPACE);
       }},
      {kFirstLevel, 1, 0,
       [&] {
         levelAt = testmode::Now();
         heard = soundkittest::TakeCapture();
         testmode::ReleaseKey(VK_SPACE);
       }},
      {"", 1, 300, programtest::Tap(VK_ESCAPE)},
      {kMenuUp, 2, 300, programtest::Tap(VK_UP)},
      {"", 1, 400, programtest::Tap(VK_RETURN)},  // quit
  };
  const programtest::Outcome outcome = programtest::RunProgram(run);
  // Fatal, because a run that stopped early may have left levelAt at 0, and the unsigned
  // subtraction below would then give a huge meaningless number.
  ASSERT_EQ(outcome.stepsDone, run.steps.size()) << "the run stopped early";
  const uint32_t spent = levelAt - loadedAt;
  EXPECT_GE(spent, c.minSpent);
  EXPECT_LT(spent, c.maxSpent);
  const std::vector<std::string> pictures = {"Started decoding pcx file : theme1a.pcx",
                                             "Started decoding pcx file : alert.pcx",
                                             "Started decoding pcx file : frame1.pcx"};
  // Each picture must be decoded exactly once when the alert is shown and not at all otherwise, so
  // a second decoding fails too.
  for (const std::string& picture : pictures) EXPECT_EQ(Count(outcome.log, picture), c.shown ? 1 : 0) << picture;
  AlertSoundChecks(c, heard);
  if (c.shown) {
    EXPECT_EQ(Missing(outcome.log, {kAlarmLoaded, "Loaded sound : data\\data004.pxd", pictures[0], pictures[1],
                                    pictures[2], kFirstLevel}),
              "");
  }
}

// Twelve blinks of 500 ms make 6000 ms, with 5000 more allowed for the wait on the alarm. A held
// key still lets the pictures appear but ends them within a second; without the voice file the
// first level must come within 300 ms and no picture is decoded.
INSTANTIATE_TEST_SUITE_P(GameLoop, AlertTest,
                         ::testing::Values(AlertCase{"Undisturbed", {}, false, true, 12 * 500, 12 * 500 + 5000},
                                           AlertCase{"KeyHeld", {}, true, true, 0, 1000},
                                           AlertCase{"VoiceMissing", {"data/data004.pxd"}, false, false, 0, 300}),
                         [](const ::testing::TestParamInfo<AlertCase>& info) { return std::string(info.param.name); });

// The missing sample is not the last one loaded: data013 still loads after the failure. The
// alert's first picture still appears too, so the game goes on and merely falls silent.
TEST(GameSounds, AMissingGameSampleSwitchesSoundEffectsOffForTheRestOfTheRun) {
  programtest::Run run;
  run.settings = programtest::Settings({});
  run.plainFiles = true;
  run.remove = {"data/data012.pxd"};
  run.steps = {
      {"About to create avi surface", 1, 300, programtest::Tap(VK_ESCAPE)},
      {kMenuUp, 1, 300, programtest::Tap(VK_RETURN)},
      {kFirstLevel, 1, 300, programtest::Tap(VK_SPACE)},  // a hard drop would sound
      {"", 1, 1000, programtest::Tap(VK_ESCAPE)},
      {kMenuUp, 2, 300, programtest::Tap(VK_UP)},
      {"", 1, 400, programtest::Tap(VK_RETURN)},  // quit
  };
  const programtest::Outcome outcome = programtest::RunProgram(run);
  ASSERT_EQ(outcome.stepsDone, run.steps.size());
  EXPECT_EQ(Missing(outcome.log, {"Loaded sound : data\\data011.pxd", "Error loading sound sound : data\\data012.pxd",
                                  "Loaded sound : data\\data013.pxd", kAlarmLoaded,
                                  "Started decoding pcx file : theme1a.pcx", kFirstLevel}),
            "");
  const auto failed = std::find(outcome.log.begin(), outcome.log.end(), "Error loading sound sound : data\\data012.pxd");
  // Fatal, because the two counts below start at this line; from the end of the log they would
  // cover nothing and pass without proof.
  ASSERT_NE(failed, outcome.log.end());
  // rfind with position 0 tests for the prefix, so the line matches whatever sample number follows
  // it.
  EXPECT_EQ(std::count_if(failed, outcome.log.end(), [](const std::string& line) { return line.rfind("Playing sample nr", 0) == 0; }), 0)
      << "no sample plays after the failed load";
  EXPECT_EQ(std::count(failed, outcome.log.end(), kGameOverSound), 0) << "the game-over sound is not even loaded";
}

// After a game the game's module is gone and the menu's is back, or with music off none was loaded.
class GameMusicTest : public ::testing::TestWithParam<int> {};

// The parameter serves twice, as the music setting and as the number of modules expected: one with
// music on, none with it off.
TEST_P(GameMusicTest, TheGameMusicGivesWayToTheMenuMusic) {
  const int music = GetParam();
  // 99 matches neither expected count, so a step that did not run cannot pass for a correct
  // reading.
  size_t modulesInGame = 99, modulesAfter = 99;
  programtest::Run run;
  run.settings = programtest::Settings({"music " + std::to_string(music)});
  run.steps = {
      {"About to create avi surface", 1, 300, programtest::Tap(VK_ESCAPE)},
      {kMenuUp, 1, 300, programtest::Tap(VK_RETURN)},
      {kFirstLevel, 1, 300, [&] { modulesInGame = soundkittest::State().modules; }},
      {"", 1, 0, programtest::Tap(VK_ESCAPE, 600)},
      {kMenuUp, 2, 100, [&] { modulesAfter = soundkittest::State().modules; }},
      {"", 1, 300, programtest::Tap(VK_UP)},
      {"", 1, 400, programtest::Tap(VK_RETURN)},  // quit
  };
  const programtest::Outcome outcome = programtest::RunProgram(run);
  ASSERT_EQ(outcome.stepsDone, run.steps.size());
  // With music on, a count of 2 would mean that the game's module was loaded while the menu's was
  // still held.
  EXPECT_EQ(modulesInGame, static_cast<size_t>(music)) << "the menu's module was freed before the game";
  EXPECT_EQ(modulesAfter, static_cast<size_t>(music));
}

INSTANTIATE_TEST_SUITE_P(GameSounds, GameMusicTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Music" + std::to_string(info.param); });

// ---- A whole game played to its goals ----

std::string DumpPath(const std::string& name) { return (programtest::ArtefactsDir() / (name + ".png")).string(); }

// The game style: 0 falls a row per tick, 1 a few pixels per tick.
class WholeGame : public ::testing::TestWithParam<int> {};

// The test's player drives the game through two callbacks: `watch` records moments and saves
// pictures, `done` decides when to stop. The steps see only to getting into the game and out of
// the program, and the checks run once RunProgram has returned.
TEST_P(WholeGame, PlaysFromTheAlertThroughALevelChangeAndABombCycle) {
  const std::string style = "style" + std::to_string(GetParam());
  // Twenty minutes, or 1200000 ms, counted from the first call of `watch`.
  constexpr uint32_t kGiveUpMs = 20 * 60 * 1000;  // virtual time
  // The three flags hold the result of saving a picture, so a failed dump leaves its flag false
  // and is tried again at the next suitable moment. A time of 0 means that the event has not
  // happened yet.
  struct Checkpoints {
    bool play = false, video = false, levelTwo = false;
    uint32_t armedSince = 0, levelTwoSince = 0, started = 0;
    int32_t scoreAtEnd = 0;
  } seen;

  autoplayer::Options player;
  player.watch = [&seen, &style](const CGameLogic& game) {
    const uint32_t now = testmode::Now();
    if (seen.started == 0) seen.started = now;
    // A piece that has moved (so it is drawn) and is still high in the well, with noise in the camera.
    if (!seen.play && autoplayer::Report().pieces >= 8 && game.armedWeapon == 0 && game.pieceX != kStartX &&
        game.pieceY <= 126) {
      seen.play = imagedump::DumpPng(displaytest::Primary(), DumpPath(style + "-game-play"));
    }
    // Clearing the time when no weapon is armed makes the 600 ms below apply to one arming. A bomb
    // armed at 10000 gives its picture after 10600, but one gone by 10400 starts the count afresh
    // for the next.
    if (game.armedWeapon == 0) seen.armedSince = 0;
    if (game.armedWeapon != 0 && seen.armedSince == 0) seen.armedSince = now;
    if (!seen.video && seen.armedSince != 0 && now - seen.armedSince > 600) {
      seen.video = imagedump::DumpPng(displaytest::Primary(), DumpPath(style + "-game-bomb-video"));
    }
    // Set once, when level 2 is first seen; the picture waits another 1500 ms and for the piece to
    // have come down from the top.
    if (game.level >= 2 && seen.levelTwoSince == 0) seen.levelTwoSince = now;
    if (!seen.levelTwo && seen.levelTwoSince != 0 && now - seen.levelTwoSince > 1500 && game.pieceY > 60) {
      seen.levelTwo = imagedump::DumpPng(displaytest::Primary(), DumpPath(style + "-game-level-2"));
    }
    // Overwritten on every call, so the value left after the run is the score at the last look.
    seen.scoreAtEnd = game.score;
  };
  player.done = [&seen](const CGameLogic& game) {
    const autoplayer::Seen& report = autoplayer::Report();
    // The level picture, the bomb video picture and at least one blast are all needed, so the game
    // does not stop halfway through a bomb cycle.
    const bool goals = seen.levelTwo && seen.video && report.blasts >= 1;
    // Escape while a new piece is at the top: nothing keeps the game busy then for a whole tick.
    const bool quiet = game.pieceY <= kCellSize && game.effectPending == 0 && game.armedWeapon == 0;
    // Giving up does not wait for a quiet moment, so a stuck game still ends. The test for
    // `started` keeps the time limit from being measured against 0 before play begins.
    return (goals && quiet) || (seen.started != 0 && testmode::Now() - seen.started > kGiveUpMs);
  };

  ClipWatch clips;
  std::vector<soundkittest::PlayRecord> plays;
  programtest::Run run;
  run.settings = programtest::Settings({"style " + std::to_string(GetParam())});
  // The player and the clip watch are set up before the program starts, so they cover the run from
  // the alert on.
  run.beforeStart = [&player, &clips] {
    autoplayer::Start(player);
    soundkittest::SetDeviceBuffer(1024);
    clips.Start();
  };
  // The records are copied out here for the checks that follow RunProgram.
  run.afterRun = [&plays] { plays = soundkittest::Plays(); };
  run.steps = {
      {"About to create avi surface", 1, 300, programtest::Tap(VK_ESCAPE)},
      {kMenuUp, 1, 300, programtest::Tap(VK_RETURN)},
      {"Started decoding pcx file : alert.pcx", 1, 1200, programtest::Dump(style + "-game-alert")},
      {kGameOverSound, 1, 300, programtest::Dump(style + "-game-over")},
      {kMenuUp, 2, 2500, programtest::Tap(VK_UP)},  // the game-over sound has ended
      {"", 1, 400, programtest::Tap(VK_RETURN)},  // quit
  };
  const programtest::Outcome outcome = programtest::RunProgram(run);
  autoplayer::Stop();
  const autoplayer::Seen& report = autoplayer::Report();

  EXPECT_EQ(outcome.stepsDone, run.steps.size());
  EXPECT_TRUE(report.escaped) << "the player's goals were not met in time";
  EXPECT_GE(report.highestLevel, 2);
  EXPECT_GE(report.bombsFired, 1);
  EXPECT_GE(report.blasts, 1);
  // The score must be above 2000.
  EXPECT_GT(seen.scoreAtEnd, 10 * 200) << "ten rows at level 1 at least";
  EXPECT_TRUE(seen.play && seen.video && seen.levelTwo) << "screen dumps";
  EXPECT_EQ(Count(outcome.log, "Game over..:"), 0) << "the game ended by Escape";

  // Two separate ordered lists: this one follows the level change, the next one follows the bomb
  // from being scored to its blast. Kept apart, they do not fix which of the two happens first.
  EXPECT_EQ(Missing(outcome.log, {"Loaded sound : data\\data010.pxd", "Loaded sound : data\\data013.pxd", kAlarmLoaded,
                                  "Started decoding pcx file : alert.pcx", kFirstLevel,
                                  "Trying to open file : theme1.dat", "****** Changing level to level 2",
                                  "Trying to open file : theme2.dat", kGameOverSound, kMenuUp}),
            "");
  EXPECT_EQ(Missing(outcome.log, {kFirstLevel, "Scored a bomb..", "About to create avi surface", "Fired an effect..",
                                  "Loaded sound : data\\data006.pxd", "Loaded sound : data\\data007.pxd",
                                  "Entering bomb effect", kGameOverSound}),
            "");

  EXPECT_EQ(Count(outcome.log, "Error stopping alarm sample"), 0);
  EXPECT_EQ(Count(outcome.log, "Error stopping voice sample"), 0);
  const std::set<std::string> heard = CheckedPlays(plays);
  for (const SoundUse& use : kSoundUses) {
    // data008 is left out because a game may pass without it; if it is heard, CheckedPlays still
    // checks its rate and volume.
    if (std::string(use.file) != "data\\data008.pxd") EXPECT_EQ(heard.count(use.file), 1u) << use.file << " never played";
  }
  EXPECT_EQ(CutPlayings(plays, kFiredSound), "") << "the bomb-fired sound";
  EXPECT_EQ(CutPlayings(plays, kGameOverFile), "") << "the game-over sound";
  EXPECT_EQ(clips.clipped, 0u) << "clipped frames; peak " << clips.peak;
}

// ---- The game-over sound, however the picture ends ----

struct GameOverCase {
  // Differs in how long Escape is held and whether the closing picture is cut short, the two
  // things that bring the menu back under a sound still playing.
  const char* name;
  uint32_t escapeHoldMs;  // ends the game; a long hold also ends the picture and reaches the menu
  bool skipPicture;       // Escape 450 ms into the game-over picture
};

class GameOverSoundTest : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(GameOverSoundTest, PlaysWholeWhileTheMenuComesBack) {
  const GameOverCase& c = GetParam();
  std::vector<soundkittest::PlayRecord> plays;
  programtest::Run run;
  run.settings = programtest::Settings({});
  run.beforeStart = [] { soundkittest::SetDeviceBuffer(1024); };
  run.afterRun = [&plays] { plays = soundkittest::Plays(); };
  // The 3000 ms spent in the menu leave the sound time to finish before the program quits, which
  // would otherwise cut it.
  run.steps = {
      {"About to create avi surface", 1, 300, programtest::Tap(VK_ESCAPE)},
      {kMenuUp, 1, 300, programtest::Tap(VK_RETURN)},
      {kFirstLevel, 1, 500, programtest::Tap(VK_ESCAPE, c.escapeHoldMs)},
      {kGameOverSound, 1, 450, c.skipPicture ? programtest::Tap(VK_ESCAPE) : [] {}},
      {kMenuUp, 2, 3000, programtest::Tap(VK_UP)},
      {"", 1, 400, programtest::Tap(VK_RETURN)},  // quit
  };
  const programtest::Outcome outcome = programtest::RunProgram(run);
  ASSERT_EQ(outcome.stepsDone, run.steps.size());
  // Called for the checks it makes on rate and volume; the set it returns is not needed.
  CheckedPlays(plays);
  EXPECT_EQ(CutPlayings(plays, kGameOverFile), "");
  EXPECT_EQ(Count(outcome.log, "Error stopping alarm sample"), 0);
}

// The 5000 ms hold outlasts a tick and the full picture, 485 + 2500 = 2985 ms, so the key is still
// down when the menu returns. The other case taps Escape again 450 ms after the game-over sound
// loads.
INSTANTIATE_TEST_SUITE_P(GameSounds, GameOverSoundTest,
                         ::testing::Values(GameOverCase{"EscapeHeld", 5000, false},
                                           GameOverCase{"PictureSkipped", 100, true}),
                         [](const ::testing::TestParamInfo<GameOverCase>& info) { return std::string(info.param.name); });

// ---- The sound device going away ----

struct DeviceLossCase {
  // beforeStep is an index into the run's five steps and must not exceed 5. It has to agree with
  // the place of removeAfter in the log, since the steps are taken in order.
  const char* name;
  std::string removeAfter;  // the log line after which the device goes (100 ms later)
  size_t beforeStep;        // where that wait goes among the run's steps
};

class DeviceLossTest : public ::testing::TestWithParam<DeviceLossCase> {};

TEST_P(DeviceLossTest, TheProgramGoesOnSilentlyAndQuitsCleanly) {
  const DeviceLossCase& c = GetParam();
  programtest::Run run;
  run.settings = programtest::Settings({});
  run.steps = {
      {"About to create avi surface", 1, 300, programtest::Tap(VK_ESCAPE)},
      {kMenuUp, 1, 300, programtest::Tap(VK_RETURN)},
      {kFirstLevel, 1, 1500, programtest::Tap(VK_ESCAPE, 600)},
      {kMenuUp, 2, 3000, programtest::Tap(VK_UP)},
      {"", 1, 400, programtest::Tap(VK_RETURN)},  // quit
  };
  // Adds the loss as a sixth step. With index 2 it falls between choosing the game in the menu and
  // the wait for the first level; with index 1 it comes before the choice in the menu.
  run.steps.insert(run.steps.begin() + static_cast<std::ptrdiff_t>(c.beforeStep),
                   {c.removeAfter, 1, 100, [] { soundkittest::RemoveDevice(); }});
  const programtest::Outcome outcome = programtest::RunProgram(run);
  EXPECT_EQ(outcome.result, 0);
  ASSERT_EQ(outcome.stepsDone, run.steps.size()) << "the run stopped early";
  // Exactly one line: the loss must be reported, and not again for each sound that follows.
  EXPECT_EQ(Count(outcome.log, "Sound device lost - going on without sound"), 1);
  // The game-over sound is still loaded and the sound engine still shut down in the usual order,
  // although the device is gone.
  EXPECT_EQ(Missing(outcome.log, {kFirstLevel, kGameOverSound, kMenuUp, "Cleaning up Sound engine...",
                                  "Midas system succesfully shut down..", programtest::kClosingBanner}),
            "");
}

// In the second case the added step and the one after it wait for the same log line: the device
// goes 100 ms into the level, and the game is ended later by the following step.
INSTANTIATE_TEST_SUITE_P(GameSounds, DeviceLossTest,
                         ::testing::Values(DeviceLossCase{"DuringTheAlert", "Playing sample nr 0", 2},
                                           DeviceLossCase{"DuringAGame", kFirstLevel, 2},
                                           DeviceLossCase{"InTheMenu", kMenuUp, 1}),
                         [](const ::testing::TestParamInfo<DeviceLossCase>& info) { return std::string(info.param.name); });

// The style number is also part of each picture's file name, so the two runs do not overwrite each
// other's dumps.
INSTANTIATE_TEST_SUITE_P(Styles, WholeGame, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Style" + std::to_string(info.param); });

}  // namespace
