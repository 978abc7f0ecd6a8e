// SPDX-License-Identifier: GPL-2.0-or-later
// Resident memory of whole test-mode games: plays several games in a row, each to a few levels,
// and prints the resident size at every level change and game start, and the peak.
// Usage: ombrix_memory [--games=N] [--levels=L]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "game/game_logic.h"
#include "platform/input/input_keys.h"
#include "platform/core/core_test_mode.h"
#include "platform/loop/loop_start.h"
#include "program/autoplayer.h"
#include "program/program_harness.h"

namespace {

const std::string kMenuUp = "Finished decoding pcx file : menu02.pcx";

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  }
  return 0;
}

double MiB(long kib) { return static_cast<double>(kib) / 1024.0; }

struct Sample {
  int game, level;
  long rss;
};

int Argument(int argc, char** argv, const char* name, int fallback) {
  const size_t length = std::strlen(name);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=') return std::atoi(argv[i] + length + 1);
  }
  return fallback;
}

// Growth of the resident size between the first and the last game at one level; 0 when either game
// never reached that level.
long GrowthAt(const std::vector<Sample>& samples, int games, int level, bool* measured) {
  long first = 0, last = 0;
  for (const Sample& s : samples) {
    if (s.level != level) continue;
    if (s.game == 1) first = s.rss;
    if (s.game == games) last = s.rss;
  }
  *measured = first && last;
  return *measured ? last - first : 0;
}

// The growth at level 1 and at the highest level both the first and the last game reached (a game the
// player lost early says nothing about the levels after it).
void PrintGrowth(const std::vector<Sample>& samples, int games, int levels) {
  bool measured = false;
  const long atStart = GrowthAt(samples, games, 1, &measured);
  if (!measured) {
    std::printf("growth: not measured (game 1 or game %d never started)\n", games);
    return;
  }
  std::printf("growth from game 1 to game %d, at level 1: %+.1f MiB", games, MiB(atStart));
  for (int level = levels; level > 1; --level) {
    const long growth = GrowthAt(samples, games, level, &measured);
    if (measured) {
      std::printf("; at level %d: %+.1f MiB", level, MiB(growth));
      break;
    }
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  StartPlatform();
  const int games = std::max(1, Argument(argc, argv, "--games", 3));
  const int levels = std::max(1, Argument(argc, argv, "--levels", 3));
  std::vector<Sample> samples;
  int game = 0;
  int32_t lastLevel = 0;

  autoplayer::Options player;
  player.watch = [&](const CGameLogic& logic) {
    if (logic.level != lastLevel) {
      lastLevel = logic.level;
      samples.push_back({game, logic.level, StatusKiB("VmRSS")});
    }
  };
  // Escape once the last level is under way and the well is quiet, as a player ending the game.
  player.done = [&](const CGameLogic& logic) {
    return logic.level >= levels && logic.pieceY <= 21 && logic.effectPending == 0 && logic.armedWeapon == 0;
  };

  programtest::Run run;
  run.settings = programtest::Settings({});
  run.keepSeenLines = false;  // the harness would otherwise keep every log line of every game
  run.steps.push_back({"About to create avi surface", 1, 300, programtest::Tap(VK_ESCAPE)});
  for (int k = 1; k <= games; ++k) {
    run.steps.push_back({kMenuUp, k, 300, [&, k] {
                           game = k;
                           lastLevel = 0;
                           autoplayer::Start(player);
                           programtest::Tap(VK_RETURN)();
                         }});
  }
  run.steps.push_back({kMenuUp, games + 1, 300, programtest::Tap(VK_UP)});
  run.steps.push_back({"", 1, 400, programtest::Tap(VK_RETURN)});
  const long before = StatusKiB("VmRSS");
  const programtest::Outcome outcome = programtest::RunProgram(run);
  autoplayer::Stop();
  const long peak = StatusKiB("VmHWM");

  std::printf("resident before the program: %.1f MiB\n", MiB(before));
  for (const Sample& s : samples) std::printf("game %d level %d: resident %.1f MiB\n", s.game, s.level, MiB(s.rss));
  // The kernel folds its resident counters into the high-water mark lazily; never report a peak below a sample.
  long peakSeen = peak;
  for (const Sample& s : samples) peakSeen = std::max(peakSeen, s.rss);
  std::printf("peak resident: %.1f MiB\n", MiB(peakSeen));
  PrintGrowth(samples, games, levels);
  size_t logBytes = 0;
  for (const std::string& line : outcome.seenLines) logBytes += line.size() + sizeof(std::string) + sizeof(uint32_t);
  std::printf("the harness kept %zu log lines (about %.1f MiB with their times) while the games ran\n",
              outcome.seenLines.size(), MiB(static_cast<long>(logBytes / 1024)));
  const bool complete = outcome.stepsDone == run.steps.size();
  for (const std::string& box : outcome.messageBoxes) std::printf("message box: %s\n", box.c_str());
  std::printf("%s (%zu of %zu steps)\n", complete ? "all games played" : "the run did not finish", outcome.stepsDone,
              run.steps.size());
  return complete ? 0 : 1;
}
