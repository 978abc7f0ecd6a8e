// SPDX-License-Identifier: GPL-2.0-or-later
// The options answered before the game starts: which command lines are answered and with what
// status, what --version and --help print (the help with the app's own options and the places the
// file layer resolves), and that every other command line starts the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/command_line.h"
#include "platform/core/command_line_system.h"
#include "platform/core/core_files_internal.h"
#include "platform/core/version.h"
#include "platform/core/core_files_headless.h"
#include "platform/core/core_test_mode.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A path as the file layer shows it: in the system's own separator throughout.
std::string Shown(const fs::path& path) { return path.lexically_normal().string(); }

int scoresRuns = 0;
int RunScores() {
  ++scoresRuns;
  return 3;
}
constexpr ExtraOption kExtras[] = {{.name = "--scores", .help = "print the best scores and exit", .run = RunScores}};

// What one call of AnswerCommandLine left behind. The defaults stand for "not answered", so a
// status that was never set shows as -1.
struct Answer {
  bool answered = false;
  int exitCode = -1;
  std::string out;
};

// Takes the arguments by value because argv needs writable pointers into strings that live through
// the call. Everything printed goes to a temporary file and comes back in the answer.
Answer Ask(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // As in a real main, a null follows the last argument and is not counted. With no arguments at
  // all, the count is 0 and argv[0] is this null.
  argv.push_back(nullptr);
  Answer answer;
  std::FILE* out = std::tmpfile();
  answer.answered = AnswerCommandLine(static_cast<int>(arguments.size()), argv.data(), kExtras, answer.exitCode, out);
  // The stream was last written to, and C demands a repositioning call before it may be read.
  // Without it the read would also start at the end of the text.
  std::rewind(out);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) answer.out.append(buffer, n);
  std::fclose(out);
  return answer;
}

TEST(CommandLine, AnswersItsOptionsAndStartsTheGameOnAnythingElse) {
  testmode::Scope scope;
  struct Case {
    std::vector<std::string> arguments;
    bool answered;
    int exitCode;  // when answered
    int scoresRuns;
  };
  const std::string version = std::string("ombrix ") + kProgramVersion + "\n";
  const Case cases[] = {
      {{"ombrix"}, false, -1, 0},
      {{}, false, -1, 0},
      {{"ombrix", "--version"}, true, 0, 0},
      {{"ombrix", "--help"}, true, 0, 0},
      {{"ombrix", "level", "--version"}, true, 0, 0},  // found wherever it stands
      {{"ombrix", "--scores"}, true, 3, 1},
      {{"ombrix", "--help", "--scores"}, true, 0, 0},  // the first one found is answered
      {{"ombrix", "--verbose"}, false, -1, 0},         // unknown options are ignored, as all else
      {{"ombrix", "-h"}, true, 0, 0},  // the short forms people type first
      {{"ombrix", "-V"}, true, 0, 0},
      {{"ombrix", "-v", "-H", "vexlin.cfg"}, false, -1, 0},
      {{"ombrix", "--VERSION", "--version=1", "-version"}, false, -1, 0},
  };
  for (const Case& c : cases) {
    scoresRuns = 0;
    const Answer answer = Ask(c.arguments);
    const std::string what = c.arguments.empty() ? "(no arguments)" : testing::PrintToString(c.arguments);
    EXPECT_EQ(answer.answered, c.answered) << what;
    if (c.answered) {
      EXPECT_EQ(answer.exitCode, c.exitCode) << what;
    }
    EXPECT_EQ(scoresRuns, c.scoresRuns) << what;
    if (!c.answered || c.scoresRuns) {
      EXPECT_EQ(answer.out, "") << what;
    }
  }
  EXPECT_EQ(Ask({"ombrix", "--version"}).out, version);
  EXPECT_EQ(Ask({"ombrix", "--help"}).out, HelpText(kExtras));
  EXPECT_EQ(Ask({"ombrix", "-V"}).out, version);
  EXPECT_EQ(Ask({"ombrix", "-h"}).out, HelpText(kExtras));
}

TEST(CommandLine, HelpListsEveryOptionTheKeysAndTheManualPage) {
  testmode::Scope scope;
  const std::string help = HelpText(kExtras);
  EXPECT_EQ(help.rfind(VersionText(), 0), 0u);
  for (const char* expected : {"--help ", "--version ", "--scores ", "print the best scores and exit", "Alt+Enter or F11",
                               "P or Pause", "Ctrl: fire", "Esc: end the game", "X or right shoulder: Ctrl"}) {
    EXPECT_NE(help.find(expected), std::string::npos) << expected;
  }
  // Last, where to read more: this system's own place for it.
  const std::string more = helplines::MoreLine() + "\n";
  EXPECT_EQ(help.substr(help.size() - std::min(help.size(), more.size())), more);
  EXPECT_EQ(HelpText({}).find("--scores"), std::string::npos);
  size_t start = 0;
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
}

TEST(CommandLine, HelpGivesThePlacesTheFileLayerUses) {
  testsupport::ScratchDir scratch;
  const fs::path root = scratch.Path();
  const fs::path installed = root / "usr/share/ombrix";
  fs::create_directories(root / "usr/bin");
  fs::create_directories(installed / "data");
  testsupport::WriteFile(installed / "vexlin.cfg", "end\n");
  const fs::path state = root / "state";
  const fs::path config = root / "config";
  const fs::path data = root / "data-home";
  testmode::Scope scope;
  filestest::UseHostSetting(
      {(root / "usr/bin/ombrix").string(), (root / "home").string(), state.string(), config.string(), data.string()});

  // The program's own folder in the player's folders, as this system spells it.
  const std::string own = files::internal::OwnFolderName();
  std::string help = HelpText({});
  EXPECT_NE(help.find("  " + Shown(installed / "vexlin.cfg") + "\n"), std::string::npos) << help;
  EXPECT_NE(help.find(Shown(config / own / "vexlin.cfg")), std::string::npos) << help;
  EXPECT_NE(help.find("  " + Shown(state / own / "vexlin.log") + "\n"), std::string::npos) << help;
  EXPECT_NE(help.find("The best scores are kept in:\n  " + Shown(data / own / "scores.txt") + "\n"), std::string::npos)
      << help;
  EXPECT_FALSE(fs::exists(state)) << "the help made the log's folder";
  EXPECT_FALSE(fs::exists(data)) << "the help made the scores' folder";

  // The player's own copy, once there, is the one read.
  fs::create_directories(config / own);
  testsupport::WriteFile(config / own / "vexlin.cfg", "end\n");
  help = HelpText({});
  EXPECT_NE(help.find("  " + Shown(config / own / "vexlin.cfg") + "\n"), std::string::npos) << help;
}

}  // namespace
