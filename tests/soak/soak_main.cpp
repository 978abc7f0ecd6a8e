// SPDX-License-Identifier: GPL-2.0-or-later
// ombrix_soak: many whole games through the program's entry in the test back end, with seeded
// random plans, and the process's memory sampled after every game. Exits non-zero on any failure.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "game/game_logic.h"
#include "platform/input/input_keys.h"
#include "platform/core/core_test_mode.h"
#include "program/autoplayer.h"
#include "platform/loop/loop_start.h"
#include "program/program_harness.h"
#include "resources/best_scores.h"
#include "soak/process_memory.h"
#include "support/test_support.h"

namespace {

using programtest::kMenuUp;

const std::string kGameReady = "All Game fields set up and ready for use..";
const std::string kAlarmLoaded = "Loaded sound : data\\data003.pxd";
const std::string kAlertOver = "Started decoding pcx file : frame1.pcx";
const std::string kGameOver = "Game over..:";

// Heap growth allowed from the first game's sample to the last one's, taken in runs of the same
// settings: games differ by a few tens of kilobytes (the allocator's state, the game object's
// containers), while a leak of one surface, sample or video frame per game passes it within a game
// or two.
constexpr uint64_t kHeapBound = 512u << 10;
// The resident set also holds what the allocator keeps after frees. AddressSanitizer's allocator
// holds freed blocks in a quarantine (its cap is below) and then in free lists of their size class,
// and gives small blocks back to no one: its resident set climbs over the first runs towards twice the
// quarantine. There the heap figure and LeakSanitizer are the close checks.
constexpr uint64_t kResidentBound = 16u << 20;
constexpr uint64_t kQuarantineMb = 64;  // __asan_default_options below names the same cap

uint64_t ResidentBound() { return kResidentBound + (soak::UnderAddressSanitizer() ? 2 * (kQuarantineMb << 20) : 0); }

struct GamePlan {
  int32_t style = 0;       // the style the game is played in
  bool switchStyle = false;  // reached through the menu's style entry before the game
  bool fireBombs = true;
  bool topOut = false;     // otherwise the game ends by Escape
  bool cutAlert = true;    // Space held through the alert
  int pieces = 0;          // placed well before Escape, or before the player lets the well fill
  uint32_t softDropPerMille = 0;  // chance, each poll, of a tap of Down on top of the player's keys
};

struct RunPlan {
  int32_t level = 1;
  int32_t style = 0;  // the settings file's style
  int32_t music = 1;
  int32_t blitter = 0;  // 1: the copies are done through locks on the CPU
  int32_t xres = 640, yres = 480;
  std::vector<GamePlan> games;
};

struct GameResult {
  bool sampled = false;
  int32_t style = -1;
  int32_t startLevel = 0, endLevel = 0;
  int32_t lines = 0;
  int bombsFired = 0;
  bool toppedOut = false;
  bool escaped = false;
  int32_t music = 0;  // the menu's module stays loaded after a game only with music on
  int32_t xres = 0;   // the surfaces' size follows the screen's
  int32_t blitter = 0;
  soak::MemorySample memory;
};

struct Arguments {
  int games = 20;
  uint32_t seed = 1;
  bool verbose = false;  // the plan of each game and the steps as they run
  // Every run finds a best-scores table that no game of the soak reaches, so no game shows it and
  // the log and the timing are those of a game without the table (scripts/same_log.sh).
  bool fullScores = false;
};

bool ParseArguments(int argc, char** argv, Arguments* arguments) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    char* end = nullptr;
    if (std::strncmp(arg, "--games=", 8) == 0) {
      const long games = std::strtol(arg + 8, &end, 10);
      if (*end != '\0' || end == arg + 8 || games < 1 || games > 1000000) return false;
      arguments->games = static_cast<int>(games);
    } else if (std::strncmp(arg, "--seed=", 7) == 0) {
      const unsigned long seed = std::strtoul(arg + 7, &end, 10);
      if (*end != '\0' || end == arg + 7) return false;
      arguments->seed = static_cast<uint32_t>(seed);
    } else if (std::strcmp(arg, "--verbose") == 0) {
      arguments->verbose = true;
    } else if (std::strcmp(arg, "--full-scores") == 0) {
      arguments->fullScores = true;
    } else {
      return false;
    }
  }
  return true;
}

// Starting levels: 1, 5 and 9 in turn, and every fourth run another one, past the level table too.
int32_t LevelForRun(size_t run, std::mt19937& random) {
  static const int32_t kMain[] = {1, 5, 9};
  static const int32_t kOthers[] = {2, 3, 4, 6, 7, 8, 10, 12, 15};
  if (run % 4 == 3) return kOthers[random() % std::size(kOthers)];
  return kMain[(run - run / 4) % 3];
}

// Fisher-Yates on the generator's own numbers: std::shuffle's draws differ between standard
// libraries, and every build must play the same games from one seed.
void Shuffle(std::array<int, 4>& block, std::mt19937& random) {
  for (size_t i = block.size() - 1; i > 0; --i) std::swap(block[i], block[random() % (i + 1)]);
}

// Every block of four games holds each pairing of ending and bomb use once, in a random order.
std::vector<RunPlan> MakePlan(int games, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<RunPlan> runs;
  std::array<int, 4> block{0, 1, 2, 3};
  std::vector<int32_t> styles;
  for (int game = 0; game < games;) {
    RunPlan run;
    run.level = LevelForRun(runs.size(), random);
    run.style = static_cast<int32_t>(random() % 2);
    run.music = random() % 4 != 0;
    run.blitter = static_cast<int32_t>(random() % 2);
    if (random() % 4 == 0) {
      run.xres = 800;
      run.yres = 600;
    }
    int32_t style = run.style;
    const int count = std::min(1 + static_cast<int>(random() % 4), games - game);
    for (int i = 0; i < count; ++i, ++game) {
      if (game % 4 == 0) Shuffle(block, random);
      GamePlan plan;
      plan.topOut = block[game % 4] & 1;
      plan.fireBombs = (block[game % 4] & 2) == 0;
      // Three games in a row in one style: the fourth switches.
      const size_t n = styles.size();
      const bool sameRun = n >= 3 && styles[n - 1] == style && styles[n - 2] == style && styles[n - 3] == style;
      plan.switchStyle = sameRun || random() % 2 == 0;
      if (plan.switchStyle) style = 1 - style;
      plan.style = style;
      styles.push_back(style);
      plan.cutAlert = random() % 4 != 0;
      plan.pieces = plan.topOut ? static_cast<int>(random() % 30) : 6 + static_cast<int>(random() % 40);
      plan.softDropPerMille = random() % 30;
      run.games.push_back(plan);
    }
    runs.push_back(run);
  }
  return runs;
}

constexpr int32_t kStartEntry = 0, kStyleEntry = 1, kQuitEntry = 4;

// Chooses the menu entries in turn: moves the highlight there a key tap at a time from wherever it
// stands, then taps Enter. Each tap outlasts nothing: the menu pauses 200 ms after every move.
std::function<void()> Choose(std::vector<int32_t> entries) {
  struct Chain {
    std::vector<int32_t> entries;
    size_t next = 0;
    void Step(const std::shared_ptr<Chain>& self) {
      if (next == entries.size()) return;
      const uint32_t now = testmode::Now();
      const int32_t target = entries[next];
      if (MenuSelection == target) {
        testmode::TapKey(VK_RETURN, now, 30);
        ++next;
      } else {
        testmode::TapKey(MenuSelection < target ? VK_DOWN : VK_UP, now, 30);
      }
      testmode::At(now + 400, [self] { self->Step(self); });
    }
  };
  return [entries] {
    auto chain = std::make_shared<Chain>();
    chain->entries = entries;
    chain->Step(chain);
  };
}

// Ten games of the highest score the table keeps.
std::string UnreachableScores() {
  BestScoreTable table;
  for (int i = 0; i < kBestScoreCount; ++i) InsertBestScore(&table, MakeBestScore(999999999, 99, 9999, "2026-01-01", "ace"));
  return FormatBestScores(table);
}

long CountLines(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

class Soak {
 public:
  explicit Soak(uint32_t seed) : random_(seed ^ 0x5eed5eedu) {}

  // One program run: start-up, the games of the plan one after another from the menu, quit.
  void Play(const RunPlan& plan) {
    if (verbose_) {
      std::printf("run %d: level %d, style %d, music %d, blitter %d, %dx%d\n", runs_ + 1, plan.level, plan.style,
                  plan.music, plan.blitter, plan.xres, plan.yres);
      for (const GamePlan& game : plan.games) {
        std::printf("  game: style %d%s, %s after %d pieces, bombs %s, alert %s, soft drops %u/1000\n", game.style,
                    game.switchStyle ? " (switched)" : "", game.topOut ? "top out" : "Escape", game.pieces,
                    game.fireBombs ? "fired" : "kept", game.cutAlert ? "cut" : "whole", game.softDropPerMille);
      }
    }
    std::vector<GameResult> results(plan.games.size());
    programtest::Run run;
    run.settings = programtest::Settings({"level " + std::to_string(plan.level), "style " + std::to_string(plan.style),
                                          "music " + std::to_string(plan.music), "blitter " + std::to_string(plan.blitter),
                                          "xres " + std::to_string(plan.xres), "yres " + std::to_string(plan.yres)});
    run.keepSeenLines = false;
    run.steps.push_back({"About to create avi surface", 1, 300, programtest::Tap(VK_ESCAPE)});
    for (size_t i = 0; i < plan.games.size(); ++i) AddGameSteps(plan, i, &results, &run.steps);
    run.steps.push_back({"", 1, 300, Choose({kQuitEntry})});

    // Each step notes its progress, for the watchdog and for the report of a run that stalls.
    for (size_t i = 0; i < run.steps.size(); ++i) {
      std::function<void()> action = std::move(run.steps[i].action);
      run.steps[i].action = [this, i, action] {
        if (verbose_) std::printf("  step %zu at %u\n", i + 1, testmode::Now());
        progressAt_ = testmode::Now();
        if (action) action();
      };
    }
    gameOversSeen_ = 0;
    stalled_ = false;
    run.beforeStart = [this] {
      if (!keptScores_.empty()) testsupport::WriteFile(std::filesystem::path("data") / "scores.txt", keptScores_);
      progressAt_ = testmode::Now();
      testmode::At(testmode::Now() + kWatchMs, [this] { Watch(); });
    };
    const size_t failuresBefore = failures_.size();
    const programtest::Outcome outcome = programtest::RunProgram(run);
    autoplayer::Stop();
    const std::string where = "run " + std::to_string(runs_ + 1) + " (level " + std::to_string(plan.level) + ")";
    if (stalled_) Fail(where + ": no step for " + std::to_string(kStallMs / 1000) + " s of virtual time; the watchdog quit");
    if (outcome.result != 0) Fail(where + ": the program returned " + std::to_string(outcome.result));
    if (outcome.stepsDone != run.steps.size()) {
      Fail(where + ": stopped after step " + std::to_string(outcome.stepsDone) + " of " +
           std::to_string(run.steps.size()) + "; last log line: " + (outcome.log.empty() ? "" : outcome.log.back()));
    }
    for (const std::string& box : outcome.messageBoxes) Fail(where + ": message box \"" + box + "\"");
    if (CountLines(outcome.log, "Recieved quit message - deleting objects..") != 1) Fail(where + ": no orderly quit");
    for (size_t i = 0; i < results.size(); ++i) Check(where + " game " + std::to_string(i + 1), plan, plan.games[i], results[i]);
    if (failures_.size() != failuresBefore) KeepLog(outcome.log);
    ++runs_;
  }

  void SetVerbose(bool verbose) { verbose_ = verbose; }
  // The best-scores file every run starts with; empty: none.
  void SetKeptScores(std::string text) { keptScores_ = std::move(text); }
  int Failures() const { return static_cast<int>(failures_.size()); }
  const std::vector<GameResult>& Games() const { return games_; }
  int Runs() const { return runs_; }

 private:
  void AddGameSteps(const RunPlan& plan, size_t index, std::vector<GameResult>* results,
                    std::vector<programtest::Step>* out) {
    const GamePlan& game = plan.games[index];
    const int occurrence = static_cast<int>(index) + 1;
    std::vector<programtest::Step>& steps = *out;
    if (game.switchStyle) {
      steps.push_back({kMenuUp, occurrence, 300, Choose({kStyleEntry, kStartEntry})});
    } else {
      steps.push_back({kMenuUp, occurrence, 300, Choose({kStartEntry})});
    }
    GameResult* result = &(*results)[index];
    steps.push_back({kGameReady, occurrence, 0, [this, game, result] {
                       result->style = GlobalSettings.style;
                       StartPlayer(game);
                     }});
    if (game.cutAlert) {
      steps.push_back({kAlarmLoaded, occurrence, 0, [] { testmode::PressKey(VK_SPACE); }});
      steps.push_back({kAlertOver, occurrence, 0, [] { testmode::ReleaseKey(VK_SPACE); }});
    }
    // Back in the menu: the game object stays until the next game starts.
    steps.push_back({kMenuUp, occurrence + 1, 100, [this, plan, result] {
                       // The player's Escape may outlast its game: it must not reach the next one.
                       autoplayer::Stop();
                       for (int key : {VK_ESCAPE, VK_SPACE, VK_DOWN}) testmode::ReleaseKey(key);
                       const long gameOvers = CountLines(testsupport::ReadLines("data/vexlin.log"), kGameOver);
                       result->sampled = true;
                       result->toppedOut = gameOvers > gameOversSeen_;
                       gameOversSeen_ = gameOvers;
                       result->escaped = autoplayer::Report().escaped;
                       result->bombsFired = autoplayer::Report().bombsFired;
                       result->startLevel = plan.level;
                       result->music = plan.music;
                       result->xres = plan.xres;
                       result->blitter = plan.blitter;
                       if (GameLogic != nullptr) {
                         result->endLevel = GameLogic->level;
                         result->lines = GameLogic->rowsCleared;
                       }
                       result->memory = soak::SampleMemory();
                       if (verbose_) {
                         std::printf("  after the game: heap %llu, resident %llu, %d lines, %s\n",
                                     static_cast<unsigned long long>(result->memory.heapBytes),
                                     static_cast<unsigned long long>(result->memory.residentBytes), result->lines,
                                     result->toppedOut ? "topped out" : "Escape");
                       }
                     }});
  }

  // A run whose next step never comes would poll for ever: after kStallMs without progress the
  // watchdog ends the game and chooses quit in the menu.
  void Watch() {
    const uint32_t now = testmode::Now();
    if (!stalled_ && now - progressAt_ > kStallMs) {
      stalled_ = true;
      autoplayer::Stop();
    }
    if (stalled_) {
      if (MenuSelection != kQuitEntry) {
        testmode::TapKey(VK_ESCAPE, now, 30);
        testmode::TapKey(VK_UP, now + 300, 30);
      } else {
        testmode::TapKey(VK_RETURN, now, 30);
      }
    }
    testmode::At(now + kWatchMs, [this] { Watch(); });
  }

  void StartPlayer(const GamePlan& game) {
    autoplayer::Options player;
    player.fireBombs = game.fireBombs;
    player.escapeHoldMs = 1000;
    const int pieces = game.pieces;
    if (game.topOut) {
      player.topOut = [pieces](const CGameLogic&) { return autoplayer::Report().pieces >= pieces; };
    } else {
      player.done = [pieces](const CGameLogic&) { return autoplayer::Report().pieces >= pieces; };
    }
    const uint32_t chance = game.softDropPerMille;
    player.watch = [this, chance](const CGameLogic&) {
      if (random_() % 1000 < chance) testmode::TapKey(VK_DOWN, testmode::Now(), 20);
    };
    autoplayer::Start(player);
  }

  void Check(const std::string& where, const RunPlan& plan, const GamePlan& game, const GameResult& result) {
    if (!result.sampled) {
      Fail(where + ": never came back to the menu");
      return;
    }
    if (result.style != game.style) {
      Fail(where + ": played in style " + std::to_string(result.style) + ", planned " + std::to_string(game.style));
    }
    // Starting levels outside the level tables play their nearest level, 1 or 10.
    const int32_t first = std::clamp(plan.level, 1, 10);
    if (result.endLevel < first) {
      Fail(where + ": ended at level " + std::to_string(result.endLevel) + " below its start " + std::to_string(first));
    }
    if (!result.toppedOut && !result.escaped) Fail(where + ": ended by an Escape that the player never pressed");
    if (!game.fireBombs && result.bombsFired != 0) Fail(where + ": fired a bomb it was not to fire");
    games_.push_back(result);
  }

  // The log of a run that failed, beside the whole-program tests' screen dumps.
  void KeepLog(const std::vector<std::string>& log) {
    const std::filesystem::path path = programtest::ArtefactsDir() / ("soak-run-" + std::to_string(runs_ + 1) + ".log");
    std::string text;
    for (const std::string& line : log) text += line + "\n";
    testsupport::WriteFile(path, text);
    std::printf("     log: %s\n", path.string().c_str());
  }

  void Fail(const std::string& text) {
    std::printf("FAIL %s\n", text.c_str());
    failures_.push_back(text);
  }

  static constexpr uint32_t kWatchMs = 1000;
  static constexpr uint32_t kStallMs = 10 * 60 * 1000;
  std::mt19937 random_;
  bool verbose_ = false;
  std::string keptScores_;
  bool stalled_ = false;
  uint32_t progressAt_ = 0;
  std::vector<std::string> failures_;
  std::vector<GameResult> games_;
  long gameOversSeen_ = 0;
  int runs_ = 0;
};

}  // namespace

namespace {

double Mib(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

template <typename Key>
std::string Tally(const std::map<Key, int>& counts) {
  std::string text;
  for (const auto& [key, count] : counts) {
    if (!text.empty()) text += ", ";
    text += std::to_string(key) + ": " + std::to_string(count);
  }
  return text;
}

}  // namespace

// Under AddressSanitizer freed blocks wait in a quarantine before reuse; a known cap keeps the
// resident set's growth over the first runs within the bound (the environment may still change it).
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, &arguments)) {
    std::fprintf(stderr, "usage: ombrix_soak [--games=N] [--seed=S] [--verbose] [--full-scores]\n");
    return 2;
  }
  StartPlatform();
  const auto started = std::chrono::steady_clock::now();
  const std::vector<RunPlan> plan = MakePlan(arguments.games, arguments.seed);
  Soak soak(arguments.seed);
  soak.SetVerbose(arguments.verbose);
  if (arguments.fullScores) soak.SetKeptScores(UnreachableScores());
  for (const RunPlan& run : plan) soak.Play(run);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const std::vector<GameResult>& games = soak.Games();
  std::map<int32_t, int> styles, levels;
  int escaped = 0, toppedOut = 0, bombs = 0, bombGames = 0, failures = soak.Failures();
  long lines = 0;
  soak::MemorySample peak;
  for (const GameResult& game : games) {
    ++styles[game.style];
    ++levels[game.startLevel];
    escaped += !game.toppedOut;
    toppedOut += game.toppedOut;
    bombs += game.bombsFired;
    bombGames += game.bombsFired > 0;
    lines += game.lines;
    peak.heapBytes = std::max(peak.heapBytes, game.memory.heapBytes);
    peak.residentBytes = std::max(peak.residentBytes, game.memory.residentBytes);
  }
  std::printf("ombrix_soak: %zu of %d games in %d program runs, seed %u, %.1f s\n", games.size(), arguments.games,
              soak.Runs(), arguments.seed, seconds);
  std::printf("  styles: %s\n  starting levels: %s\n", Tally(styles).c_str(), Tally(levels).c_str());
  std::printf("  ended by Escape: %d, topped out: %d\n", escaped, toppedOut);
  std::printf("  bombs fired: %d (in %d games)\n  lines cleared: %ld\n", bombs, bombGames, lines);
  if (!games.empty()) {
    // The baseline is the first game of a run with the same music, blitter and screen size as the last one's.
    const GameResult& last = games.back();
    const GameResult& baseline = *std::find_if(games.begin(), games.end(), [&](const GameResult& game) {
      return game.music == last.music && game.blitter == last.blitter && game.xres == last.xres;
    });
    const soak::MemorySample first = baseline.memory, final = last.memory;
    std::printf("  memory after a game, from the first one with music %d, blitter %d, %d pixels wide on:\n", last.music,
                last.blitter, last.xres);
    std::printf("  heap in use (%s): first %.2f MiB, last %.2f MiB, peak %.2f MiB; bound first + %.2f MiB\n",
                soak::HeapSource(), Mib(first.heapBytes), Mib(final.heapBytes), Mib(peak.heapBytes), Mib(kHeapBound));
    std::printf("  resident set: first %.2f MiB, last %.2f MiB, peak %.2f MiB; bound first + %.2f MiB\n",
                Mib(first.residentBytes), Mib(final.residentBytes), Mib(peak.residentBytes), Mib(ResidentBound()));
    if (final.heapBytes > first.heapBytes + kHeapBound) {
      std::printf("FAIL the heap grew by %.2f MiB\n", Mib(final.heapBytes - first.heapBytes));
      ++failures;
    }
    if (final.residentBytes > first.residentBytes + ResidentBound()) {
      std::printf("FAIL the resident set grew by %.2f MiB\n", Mib(final.residentBytes - first.residentBytes));
      ++failures;
    }
  }
  // A long enough soak that misses part of its mix tests less than it claims.
  if (arguments.games >= 8 && (styles.size() < 2 || escaped == 0 || toppedOut == 0 || bombs == 0 || lines == 0)) {
    std::printf("FAIL the games did not cover both styles, both endings, bombs and cleared lines\n");
    ++failures;
  }
  std::printf("%s\n", failures == 0 ? "ombrix_soak: passed" : "ombrix_soak: FAILED");
  return failures == 0 ? 0 : 1;
}
