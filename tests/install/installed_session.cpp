// SPDX-License-Identifier: GPL-2.0-or-later
// ombrix_installed_session: one whole session (intro, menu, a game, quit) in the test back end, with
// the files placed as the program installed at --program would place them for the user whose home
// and XDG folders the options give; the test back end itself reads no environment. Exits 0 when the
// session ran through and its log, found at --log, holds the session's lines in order.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/input/input_keys.h"
#include "platform/core/core_files_headless.h"
#include "program/program_harness.h"
#include "support/test_support.h"

namespace {

using programtest::kMenuUp;
using programtest::Tap;

struct Options {
  HostSetting setting;
  std::string log;
};

bool Take(const char* arg, const char* name, std::string* value) {
  const size_t length = std::strlen(name);
  if (std::strncmp(arg, name, length) != 0 || arg[length] != '=') return false;
  *value = arg + length + 1;
  return true;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    HostSetting& s = options->setting;
    if (!Take(argv[i], "--program", &s.program) && !Take(argv[i], "--home", &s.home) &&
        !Take(argv[i], "--state-home", &s.stateHome) && !Take(argv[i], "--config-home", &s.configHome) &&
        !Take(argv[i], "--log", &options->log)) {
      return false;
    }
  }
  return !options->setting.program.empty() && !options->log.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: ombrix_installed_session --program=PATH --log=PATH [--home=DIR] [--state-home=DIR] "
                 "[--config-home=DIR]\n");
    return 2;
  }
  programtest::Run run;
  run.copyGameDirectory = false;
  run.logFile = options.log;
  run.beforeStart = [&options] { filestest::UseHostSetting(options.setting); };
  run.steps = {
      {"About to create avi surface", 1, 300, Tap(VK_ESCAPE)},  // skip the intro
      {kMenuUp, 1, 400, Tap(VK_RETURN)},                        // play
      {"level loaded", 1, 1500, Tap(VK_LEFT)},
      {"", 1, 300, Tap(VK_SPACE)},
      {"", 1, 1500, Tap(VK_ESCAPE)},  // end the game
      {kMenuUp, 2, 300, Tap(VK_UP)},  // up from the first entry wraps to quit
      {"", 1, 400, Tap(VK_RETURN)},
  };
  const programtest::Outcome outcome = programtest::RunProgram(run);

  std::vector<std::string> expected = {"Logging set to  : 1", kMenuUp, "level loaded",
                                       "Loaded sound : data\\data009.pxd",  // the game-over sound
                                       kMenuUp};
  expected.insert(expected.end(), programtest::kShutdownLines.begin(), programtest::kShutdownLines.end());
  std::string missing;
  int failures = 0;
  const auto check = [&failures](bool good, const std::string& what) {
    if (!good) {
      std::printf("FAILED: %s\n", what.c_str());
      ++failures;
    }
  };
  check(outcome.result == 0, "the entry function returned " + std::to_string(outcome.result));
  check(outcome.stepsDone == run.steps.size(),
        "steps done: " + std::to_string(outcome.stepsDone) + " of " + std::to_string(run.steps.size()));
  check(outcome.messageBoxes.empty(),
        "message box: " + (outcome.messageBoxes.empty() ? std::string() : outcome.messageBoxes.front()));
  const bool inOrder = testsupport::ContainsInOrder(outcome.log, expected, &missing);
  check(inOrder, "log line missing or out of order in " + options.log + ": " + missing);
  std::printf("%d passed, %d failed\n", failures == 0 ? 1 : 0, failures == 0 ? 0 : 1);
  return failures == 0 ? 0 : 1;
}
