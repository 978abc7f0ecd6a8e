// SPDX-License-Identifier: GPL-2.0-or-later
// The log: the logging switch, the 255-character cut, percent signs, banners and a missing folder.
#include "common/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "support/test_support.h"

namespace {

// Runs the log against a scratch folder and compares the file left there with the expected text.
// LogPrintf takes no log or switch as arguments, so a test sets GlobalSettings.logging and the
// global Log before printing. Deleting the log writes the closing banner, so tests that expect it
// delete first and read afterwards.
constexpr const char* kLogName = "data\\vexlin.log";
const std::string kOpening = "--** Started logging **-------------------------------------";
const std::string kClosing = "--** Ended Logging **---------------------------------------";

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAppGlobals(); }
  // Deleting null is harmless, so a test that closes the log early must also set Log to null, or
  // this would delete it twice.
  void TearDown() override {
    delete Log;
    ResetAppGlobals();
  }
  std::vector<std::string> Lines() const { return testsupport::ReadLines(scratch_.Path() / "data" / "vexlin.log"); }
  // As a member it outlives TearDown, so the log is closed before the folder object is destroyed.
  testsupport::ScratchDir scratch_;
};

TEST_F(LogTest, WritesLinesOnlyWhileLoggingIsOn) {
  Log = new CLog(kLogName);  // logging is 0: the opening banner is dropped
  LogPrintf("dropped %d", 1);
  GlobalSettings.logging = 1;
  LogPrintf("Logging set to  : %d", 1);
  GlobalSettings.logging = 0;
  LogPrintf("dropped again");
  // Any non-zero value switches logging on, not just 1. It is still 7 at the delete, so the
  // closing banner appears although the opening one was dropped.
  GlobalSettings.logging = 7;
  LogPrintf("kept");
  delete Log;
  Log = nullptr;
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Logging set to  : 1", "kept", kClosing}));
}

TEST_F(LogTest, LoggingOffLeavesAnEmptyFileEvenWhenItExisted) {
  // Old content must vanish on opening, even though logging is 0 and nothing new is written.
  testsupport::WriteFile(scratch_.Path() / "data" / "vexlin.log", "an older run\n");
  Log = new CLog(kLogName);
  LogPrintf("nothing");
  delete Log;
  Log = nullptr;
  EXPECT_TRUE(std::filesystem::exists(scratch_.Path() / "data" / "vexlin.log"));
  EXPECT_EQ(testsupport::ReadFile(scratch_.Path() / "data" / "vexlin.log"), "");
}

TEST_F(LogTest, BannersFrameTheRunAndEachLineEndsInALineFeed) {
  GlobalSettings.logging = 1;
  Log = new CLog(kLogName);
  LogPrintf("Sfx setting : %d", 1);
  // Unbuffered: the line is on disk before the log is closed.
  EXPECT_EQ(testsupport::ReadFile(scratch_.Path() / "data" / "vexlin.log"), kOpening + "\nSfx setting : 1\n");
  delete Log;
  Log = nullptr;
  EXPECT_EQ(Lines(), (std::vector<std::string>{kOpening, "Sfx setting : 1", kClosing}));
}

struct FormattedLine {
  const char* name;
  std::string argument;
  std::string written;
};

class LogLineTest : public LogTest, public ::testing::WithParamInterface<FormattedLine> {};

TEST_P(LogLineTest, FormatsOneLine) {
  GlobalSettings.logging = 1;
  Log = new CLog(kLogName);
  LogPrintf("Trying to open file : %s", GetParam().argument.c_str());
  // The log is still open here, so the file holds two lines: the opening banner at index 0 and the
  // message at index 1.
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], GetParam().written);
}

// These 22 characters leave 233 of the 255 for the argument: 300 x's are cut to 233, while 233 y's
// just fit.
const std::string kPrefix = "Trying to open file : ";
INSTANTIATE_TEST_SUITE_P(
    Lines, LogLineTest,
    ::testing::Values(
        FormattedLine{"PercentSignsWrittenUnchanged", "100%d %s %%.pcx", kPrefix + "100%d %s %%.pcx"},
        FormattedLine{"CutAt255Characters", std::string(300, 'x'), kPrefix + std::string(255 - kPrefix.size(), 'x')},
        FormattedLine{"ExactlyFitting255Kept", std::string(255 - kPrefix.size(), 'y'),
                      kPrefix + std::string(255 - kPrefix.size(), 'y')}),
    [](const ::testing::TestParamInfo<FormattedLine>& info) { return std::string(info.param.name); });

TEST(LogWithoutDataFolder, RunsSilentlyAndWritesNothing) {
  ResetAppGlobals();
  testsupport::ScratchDir scratch(/*withDataFolder=*/false);
  GlobalSettings.logging = 1;
  Log = new CLog(kLogName);
  EXPECT_FALSE(Log->HasFile());
  LogPrintf("Sfx setting : %d", 1);
  Log->Printf("direct %s", "call");
  delete Log;
  ResetAppGlobals();
  // An empty folder also shows that the log did not create the absent data folder itself.
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
}

TEST(LogWithoutObject, LogPrintfDoesNothing) {
  ResetAppGlobals();
  testsupport::ScratchDir scratch;
  // With logging on, only the absence of a log object can stop the line.
  GlobalSettings.logging = 1;
  LogPrintf("no log object %d", 3);
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Path() / "data"));
  ResetAppGlobals();
}

TEST(LogDefaultName, NullOrEmptyNameWritesLogTxt) {
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    ResetAppGlobals();
    testsupport::ScratchDir scratch;
    GlobalSettings.logging = 1;
    {
      // The inner scope destroys the log before the file is read, which puts the closing banner in
      // it.
      CLog log(name);
      EXPECT_TRUE(log.HasFile());
    }
    EXPECT_EQ(testsupport::ReadLines(scratch.Path() / "log.txt"), (std::vector<std::string>{kOpening, kClosing}));
  }
  ResetAppGlobals();
}

}  // namespace
