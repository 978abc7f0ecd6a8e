// SPDX-License-Identifier: GPL-2.0-or-later
// The best scores' host services on every system: a replacement takes the place of the file that is
// there (Windows' own rename refuses to), leaves no temporary behind, and a file set aside replaces
// an older one set aside before; the test back end's player is "player".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/core_files_headless.h"
#include "platform/core/core_player.h"
#include "platform/core/core_test_mode.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kScores = "data\\scores.txt";

class HostPlayerFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteFile(Game() / "vexlin.cfg", "end\n");
    filestest::UseHostSetting({(Game() / "ombrix").string(), "", "", "", ""});
  }
  fs::path Game() const { return scratch_.Path(); }
  std::string Read(const char* name) const { return testsupport::ReadFile(Game() / "data" / name); }

  testsupport::ScratchDir scratch_;
  testmode::Scope scope_;
};

TEST_F(HostPlayerFilesTest, ReplacementTakesThePlaceOfTheFileThatIsThere) {
  ASSERT_EQ(HostReplaceFile(kScores, "old table\n", 10), 1);
  ASSERT_EQ(HostReplaceFile(kScores, "the new one\n", 12), 1);
  EXPECT_EQ(Read("scores.txt"), "the new one\n");
  EXPECT_FALSE(fs::exists(Game() / "data" / "scores.txt.new"));
  ASSERT_EQ(HostReplaceFile(kScores, "", 0), 1) << "an empty table is a file too";
  EXPECT_EQ(Read("scores.txt"), "");
}

TEST_F(HostPlayerFilesTest, SetAsideReplacesAnOlderFileSetAside) {
  testsupport::WriteFile(Game() / "data" / "scores.txt.bad", "older\n");
  ASSERT_EQ(HostReplaceFile(kScores, "damaged\n", 8), 1);
  ASSERT_EQ(HostSetAside(kScores), 1);
  EXPECT_EQ(Read("scores.txt.bad"), "damaged\n");
  EXPECT_FALSE(fs::exists(Game() / "data" / "scores.txt"));
  EXPECT_EQ(HostSetAside(kScores), 0) << "nothing left to set aside";
}

TEST_F(HostPlayerFilesTest, TestPlayerIsPlayer) { EXPECT_EQ(PlayerLoginName(), "player"); }

}  // namespace
