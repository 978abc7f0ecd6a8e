// SPDX-License-Identifier: GPL-2.0-or-later
// The program: everything is in the game library; main answers --help, --version and --scores,
// then starts the platform and calls the game's entry function.
#include <array>

#include "app/best_scores.h"
#include "app/entry.h"
#include "platform/core/command_line.h"
#include "platform/loop/loop_start.h"

namespace {
constexpr std::array<ExtraOption, 1> kExtraOptions = {{
    {.name = "--scores", .help = "print the table of best scores and exit", .run = &PrintBestScores},
}};
}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  if (AnswerCommandLine(argc, argv, kExtraOptions, exitCode)) return exitCode;
  StartPlatform();
  return OmbrixMain(nullptr);
}
