// SPDX-License-Identifier: GPL-2.0-or-later
// The help on Windows: the settings file read is named once, the player's folder as Windows spells
// it (%APPDATA%\Ombrix), and the README beside the program instead of a manual page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/command_line.h"
#include "platform/core/core_files_headless.h"
#include "platform/core/core_test_mode.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(CommandLineOnWindows, HelpNamesEachSettingsFileOnceAndTheReadme) {
  testsupport::ScratchDir scratch;
  // A data folder apart from the program's is shared: the player's files go to %APPDATA%\Ombrix.
  const fs::path game = scratch.Path() / "share" / "ombrix";
  const fs::path appData = scratch.Path() / "AppData" / "Roaming";
  fs::create_directories(scratch.Path() / "bin");
  fs::create_directories(game / "data");
  testsupport::WriteFile(game / "vexlin.cfg", "end\n");
  testmode::Scope scope;
  filestest::UseHostSetting({(scratch.Path() / "bin" / "ombrix.exe").string(), appData.string(), appData.string(),
                             appData.string(), appData.string()});
  const std::string own = (appData / "Ombrix" / "vexlin.cfg").string();

  std::string help = HelpText({});
  EXPECT_EQ(Occurrences(help, (game / "vexlin.cfg").string()), 1u) << help;
  EXPECT_EQ(Occurrences(help, own), 1u) << help;
  EXPECT_NE(help.find((game / "README.txt").string()), std::string::npos) << help;
  EXPECT_EQ(help.find("man 6"), std::string::npos) << help;

  // With the player's own copy there, that one is read, and named once.
  fs::create_directories(appData / "Ombrix");
  testsupport::WriteFile(appData / "Ombrix" / "vexlin.cfg", "end\n");
  help = HelpText({});
  EXPECT_EQ(Occurrences(help, own), 1u) << help;
  EXPECT_EQ(help.find((game / "vexlin.cfg").string()), std::string::npos) << help;
}

}  // namespace
