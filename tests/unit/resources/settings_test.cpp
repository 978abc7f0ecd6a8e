// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file: keys and values, comments, "end", the logging switch, and a missing file or a
// folder at its place.
#include "resources/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "unit/logged_fixture.h"

namespace {

// Drives ParseGlobalSettings with files written to the fixture's folder and checks its return
// value, the fields of GlobalSettings and the log lines. A table of files runs through one
// parameterised test, which compares the settings field by field and then the log after the
// banner. The fixture starts with logging on; the table's test turns it off so that a case logs
// nothing until its own file says logging 1, while the remaining tests rely on it being on. Those
// cover a missing file, a folder under the file's name and the complete log of a plain pass.
const std::string kFinished = "-----------------**** FINISHED PARSING GLOBAL SETTINGS ****-----------------";

// One row of the table. Fields of expected that a row doesn't name keep the defaults of
// GlobalSettingsData, so a setting changed by mistake shows up as well.
struct SettingsCase {
  const char* name;
  std::string file;
  GlobalSettingsData expected;
  // Every line after the banner; lines appear only once the file itself turns logging on.
  std::vector<std::string> logLines;
};

// Names the first setting that differs.
void ExpectSettings(const GlobalSettingsData& actual, const GlobalSettingsData& expected) {
  // Pointers to members let one loop compare the settings and put the key in the message. A
  // setting missing from this list isn't compared at all, so a new field needs a row here.
  const struct {
    const char* key;
    int32_t GlobalSettingsData::*field;
  } fields[] = {{"sfx", &GlobalSettingsData::sfx},         {"music", &GlobalSettingsData::music},
                {"track", &GlobalSettingsData::track},     {"level", &GlobalSettingsData::level},
                {"mode", &GlobalSettingsData::mode},       {"style", &GlobalSettingsData::style},
                {"noice", &GlobalSettingsData::noice},     {"blitter", &GlobalSettingsData::blitter},
                {"logging", &GlobalSettingsData::logging}, {"xres", &GlobalSettingsData::xres},
                {"yres", &GlobalSettingsData::yres}};
  // EXPECT_EQ doesn't stop the loop, so each differing setting gets its own message.
  for (const auto& field : fields) EXPECT_EQ(actual.*field.field, expected.*field.field) << "setting " << field.key;
}

class SettingsTest : public LoggedTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsTest, ReadsTheFile) {
  GlobalSettings.logging = 0;  // as at start-up: only the file turns it on
  testsupport::WriteFile(Dir() / "vexlin.cfg", GetParam().file);
  EXPECT_EQ(ParseGlobalSettings("vexlin.cfg"), 1);
  ExpectSettings(GlobalSettings, GetParam().expected);
  // An empty logLines is a check too: a file that doesn't turn logging on must leave no lines.
  EXPECT_EQ(LinesAfterBanner(), GetParam().logLines);
}

// kFinished has to be defined above this table: both are set up at run time in order of
// definition, and the rows copy its text. Designated initialisers must follow the field order of
// GlobalSettingsData, so logging comes before xres. In LoggingSwitchedOnMidFile sfx 1 is read
// while logging is off and leaves no line, but music 1 does; in LoggingSwitchedOffMidFile neither
// style 1 nor the closing is logged. TokensNeedNoLines stops at an "end" with no separator after
// it, which the reader drops, and the parse still returns 1.
const SettingsCase kCases[] = {
    {"OnlyEndKeepsTheDefaults", "end\n", {}, {}},
    {"OneKeyPerLine", "sfx 1\nmusic 1\nlevel 3\nstyle 1\nxres 800\nyres 600\nend\n",
     {.sfx = 1, .music = 1, .level = 3, .style = 1, .xres = 800, .yres = 600}, {}},
    {"TokensNeedNoLines", "  track\t2 mode 4\r\nnoice\n\n 5 end", {.track = 2, .mode = 4, .noice = 5}, {}},
    {"CarriageReturnLineFeed", "sfx 1\r\nmusic 2\r\nend\r\n", {.sfx = 1, .music = 2}, {}},
    {"CommentSkipsItsWords", "// sfx 1 // music 2\nend\n", {.music = 2}, {}},
    {"CommentSpansLines", "//\nsfx 1\nend\n//\nlevel 4\nend\n", {.level = 4}, {}},
    {"SlashesBeforeAWordAreNoComment", "//turn music 1 up\nend\n", {.music = 1}, {}},
    {"UnclosedCommentSwallowsEnd", "sfx 1\n// music 1 end\nlevel 4\nend\n", {.sfx = 1}, {}},
    {"EndAsValueIsOnlyAValue", "sfx end\nmusic 1\nend\n", {.music = 1}, {}},
    {"DigitsThenLetters", "level 3abc\nend\n", {.level = 3}, {}},
    {"LettersThenDigits", "level abc3\nend\n", {.level = 0}, {}},
    {"SignedValues", "xres -5\nyres +7\nend\n", {.xres = -5, .yres = 7}, {}},
    {"OutOfRangeSaturates", "xres 99999999999\nyres -99999999999\nend\n", {.xres = INT32_MAX, .yres = INT32_MIN}, {}},
    {"LastKeyWins", "style 1\nstyle 0\nstyle 2\nend\n", {.style = 2}, {}},
    {"KeysAreCaseSensitive", "SFX 1\nMusic 1\nend\n", {}, {}},
    {"NothingAfterEnd", "end\nsfx 1\n", {}, {}},
    {"NoEndKeepsWhatWasRead", "sfx 1\nmusic 1\n", {.sfx = 1, .music = 1}, {}},
    {"EndCutOffByTheFileEnd", "sfx 1\nend", {.sfx = 1}, {}},
    {"KeyWithoutValueAtTheEnd", "sfx 1\nmusic\n", {.sfx = 1}, {}},
    {"LoggingSwitchedOnMidFile", "sfx 1\nlogging 1\nmusic 1\nblitter 0\nblitter 2\nend\n",
     {.sfx = 1, .music = 1, .blitter = 2, .logging = 1},
     {"Logging set to  : 1", "Music setting : 1", "Using hardware blitter", "Using software blitter", kFinished,
      "Closing file.."}},
    {"LoggingSwitchedOffMidFile", "logging 1\nlevel 2\nlogging 0\nstyle 1\nend\n", {.level = 2, .style = 1},
     {"Logging set to  : 1", "Starting level : 2"}},
    {"EveryKeyLine", "logging 1 sfx 1 music 2 track 3 level 4 mode 5 style 6 noice 7 xres 8 yres 9 end\n",
     {.sfx = 1, .music = 2, .track = 3, .level = 4, .mode = 5, .style = 6, .noice = 7, .logging = 1, .xres = 8,
      .yres = 9},
     {"Logging set to  : 1", "Sfx setting : 1", "Music setting : 2", "Track mode : 3", "Starting level : 4",
      "Game Mode : 5", "Game style : 6", "Number of random rows : 7", "Xres set to  : 8", "Yres set to  : 9", kFinished,
      "Closing file.."}},
};

// googletest makes the returned text part of the test's name, so names in the table must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, SettingsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

using SettingsFileMissing = LoggedTest;

// A missing file gives 0 and fills ErrorText, and the log follows the attempt step by step. The
// list is compared whole, so an added, dropped or reordered line fails; "Closing file.." is
// expected even though the open failed.
TEST_F(SettingsFileMissing, FailsWithTheErrorTextAndLogLine) {
  const size_t mark = Mark();
  EXPECT_EQ(ParseGlobalSettings("vexlin.cfg"), 0);
  EXPECT_STREQ(ErrorText, "File missing : vexlin.cfg.\nGame installation is corrupted - please reinstall.");
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Trying to open file : vexlin.cfg", "Entered JFOPen...",
                                                        "JF not enabled..",
                                                        "Could not find file in datafile.. using normal open",
                                                        "Error opening file : vexlin.cfg",
                                                        "ERROR - SettingsFile not present!", "Closing file.."}));
}

// A folder at the settings' place is left alone with a line that says what it is: it once read as
// an empty file. (A FIFO, which held the open for ever: settings_test_linux.cpp.)
TEST_F(SettingsFileMissing, AFolderIsLeftAloneAndSaid) {
  std::filesystem::create_directory(Dir() / "vexlin.cfg");
  const size_t mark = Mark();
  EXPECT_EQ(ParseGlobalSettings("vexlin.cfg"), 0);
  const std::vector<std::string> lines = LinesSince(mark);
  // Looks for the line anywhere in the log, so its order and the lines around it stay free.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Not opened: vexlin.cfg is a folder, not a file"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR - SettingsFile not present!"), lines.end());
}

using SettingsWithLogging = LoggedTest;

// The file has no logging key, so the Sfx line shows that logging was on before the parse began.
// The opening lines, both banners and the closing line are checked in order.
TEST_F(SettingsWithLogging, OpensTheReaderAndFramesThePass) {
  testsupport::WriteFile(Dir() / "vexlin.cfg", "sfx 1\nend\n");
  const size_t mark = Mark();
  EXPECT_EQ(ParseGlobalSettings("vexlin.cfg"), 1);
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{"Trying to open file : vexlin.cfg", "Entered JFOPen...", "JF not enabled..",
                                      "Could not find file in datafile.. using normal open",
                                      "----------------**** PARSING GLOBAL SETTINGS ****----------------",
                                      "Sfx setting : 1", kFinished, "Closing file.."}));
}

}  // namespace
