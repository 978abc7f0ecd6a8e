// SPDX-License-Identifier: GPL-2.0-or-later
// Setting one keyword in a settings file's text: the reader's own view of comments, "end" and
// values decides which token changes, and nothing else of the text moves; saving the player's copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/globals.h"
#include "platform/core/core_files.h"
#include "platform/core/core_files_headless.h"
#include "platform/core/core_test_mode.h"
#include "resources/settings.h"
#include "resources/settings_edit.h"
#include "unit/logged_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks how a settings text is edited, then how the result is saved. A table of texts goes
// through WithKeywordValue, and each result is written to disk and parsed by ParseGlobalSettings,
// so the editor and the reader have to agree on which token counts. The later tests call
// SaveSetting on real files: an edit in place, a path blocked by a folder, and an installed game
// whose shipped file must stay unchanged. They take 1 as saved and 0 as failed, then look at the
// text on disk.
struct EditCase {
  const char* what;
  const char* text;
  const char* expected;  // with "level 7" set
};

class SettingsEditTest : public LoggedTest {};

TEST_F(SettingsEditTest, OnlyTheValueTheReaderKeepsChangesOrOneLineIsAdded) {
  // An absent keyword goes in right where the reader meets "end", so in the indented case the
  // three spaces end up before level 7 and "end" starts its own line. Without an "end" it goes
  // last, after a line break if the text lacks one. An unclosed comment gets a closing // first,
  // or the reader would skip the new line as part of it. The reader drops a last token with no
  // separator after it, so "level 3" becomes "level 7" plus a line break.
  const EditCase cases[] = {
      {"odd spacing and a comment kept", "sfx 1\n  level\t 3   // mine //\r\nend\n",
       "sfx 1\n  level\t 7   // mine //\r\nend\n"},
      {"the last of two uses is the one read", "level 1\nlevel 3\nend\n", "level 1\nlevel 7\nend\n"},
      {"a use inside a comment is no use", "// level 5 //\nend\n", "// level 5 //\nlevel 7\nend\n"},
      {"a comment spanning lines", "//\nlevel 5\n//\nsfx 1\nend\n", "//\nlevel 5\n//\nsfx 1\nlevel 7\nend\n"},
      {"slashes against a word open no comment", "//note level 4\nend\n", "//note level 7\nend\n"},
      {"another keyword's value reading as the keyword", "keyleft level\nend\n", "keyleft level\nlevel 7\nend\n"},
      {"a value reading end ends nothing", "level end\nend\n", "level 7\nend\n"},
      {"unknown words kept", "colour blue\nend\n", "colour blue\nlevel 7\nend\n"},
      {"after end is never read", "end\nlevel 3\n", "level 7\nend\nlevel 3\n"},
      {"end indented", "sfx 1\n   end\n", "sfx 1\n   level 7\nend\n"},
      {"no end", "sfx 1\n", "sfx 1\nlevel 7\n"},
      {"no end and no last line end", "sfx 1", "sfx 1\nlevel 7\n"},
      {"a value the end of the file cuts off", "level 3", "level 7\n"},
      {"the keyword last, without its value", "sfx 1\nlevel", "sfx 1\nlevel 7\n"},
      {"an unclosed comment is closed first", "sfx 1\n// a note\n", "sfx 1\n// a note\n//\nlevel 7\n"},
      {"an empty file", "", "level 7\n"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string edited = WithKeywordValue(c.text, "level", "7");
    EXPECT_EQ(edited, c.expected);
    // And the game reads the new value from it.
    testsupport::WriteFile(Dir() / "vexlin.cfg", edited);
    // Cleared so that the 7 read in the previous case can't pass for a value read from this text.
    GlobalSettings.level = 0;
    ASSERT_EQ(ParseGlobalSettings("vexlin.cfg"), 1);
    EXPECT_EQ(GlobalSettings.level, 7);
  }
}

// The saves take two paths: sfxvolume is in the file, so 12 becomes 40 with its spacing and
// comment kept, while keyleft is absent and gets a new line before "end". The second save starts
// from the first one's result, so the final text holds both.
TEST_F(SettingsEditTest, SavingWritesTheWholeFileWithOnlyTheChangedValue) {
  const std::string mine = "// my own file //\nlogging 1\n\n  sfxvolume   12 // quiet //\nwibble 3\nend\n// notes after //\n";
  testsupport::WriteFile(Dir() / "vexlin.cfg", mine);
  ASSERT_EQ(SaveSetting("sfxvolume", 40), 1);
  ASSERT_EQ(SaveSetting("keyleft", "A"), 1);
  EXPECT_EQ(testsupport::ReadFile(Dir() / "vexlin.cfg"),
            "// my own file //\nlogging 1\n\n  sfxvolume   40 // quiet //\nwibble 3\nkeyleft A\nend\n// notes after //\n");
  for (const fs::directory_entry& entry : fs::directory_iterator(Dir())) {
    EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << "no temporary file stays";
  }
}

// What stops a change, each so even root cannot write: the file's lock is a folder, the file itself
// is a folder, and the player's settings folder of an installed game cannot be made.
TEST_F(SettingsEditTest, AFileThatCannotBeWrittenIsLoggedAndLeftAsItWas) {
  struct Case {
    const char* what;
    const char* blocked;  // made a folder
  };
  const Case cases[] = {{"the lock", "vexlin.cfg.lock"}, {"the file", "vexlin.cfg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lock case leaves a folder behind that would make the next save fail for the wrong
    // reason. remove_all takes files and folders alike and accepts a path that isn't there.
    fs::remove_all(Dir() / "vexlin.cfg");
    fs::remove_all(Dir() / "vexlin.cfg.lock");
    testsupport::WriteFile(Dir() / "vexlin.cfg", "level 3\nend\n");
    // A folder can't be made while a regular file has its name, so the file just written goes
    // first.
    if (std::string(c.blocked) == "vexlin.cfg") fs::remove(Dir() / "vexlin.cfg");
    fs::create_directories(Dir() / c.blocked);
    const size_t mark = Mark();
    EXPECT_EQ(SaveSetting("level", 5), 0);
    // Applies to the lock case; in the other one vexlin.cfg is a folder and has no text to
    // compare.
    if (fs::is_regular_file(Dir() / "vexlin.cfg")) EXPECT_EQ(testsupport::ReadFile(Dir() / "vexlin.cfg"), "level 3\nend\n");
    const std::vector<std::string> lines = LinesSince(mark);
    // A failed save owes exactly one line; the ASSERT also keeps lines[0] from being read in an
    // empty vector.
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 matches at the very start or not at all, so this is a prefix test that
    // leaves the reason after the bracket open.
    EXPECT_EQ(lines[0].rfind("Could not save the setting level : 5 (", 0), 0u) << lines[0];
  }
  fs::remove_all(Dir() / "vexlin.cfg");
  fs::remove_all(Dir() / "vexlin.cfg.lock");
}

TEST_F(SettingsEditTest, AnInstalledGameWhoseSettingsFolderCannotBeMadeKeepsTheShippedFile) {
  testmode::Scope scope;
  const fs::path installed = Dir() / "usr/share/ombrix";
  fs::create_directories(installed);
  fs::create_directories(Dir() / "usr/bin");
  fs::create_directories(Dir() / "home");
  // With a regular file named .config, no folder can be created below it, whatever the user's
  // rights.
  testsupport::WriteFile(Dir() / "home/.config", "a file where the folder should be");
  testsupport::WriteFile(installed / "vexlin.cfg", "level 1\nend\n");
  filestest::UseHostSetting({(Dir() / "usr/bin/ombrix").string(), (Dir() / "home").string(), "", "", ""});
  EXPECT_EQ(SaveSetting("level", 4), 0);
  EXPECT_EQ(testsupport::ReadFile(installed / "vexlin.cfg"), "level 1\nend\n");
}

TEST_F(SettingsEditTest, AnInstalledGameGetsThePlayersOwnCopyMadeFromTheShippedOne) {
  testmode::Scope scope;  // its end forgets the setting
  const fs::path installed = Dir() / "usr/share/ombrix";
  fs::create_directories(installed);
  fs::create_directories(Dir() / "usr/bin");
  fs::create_directories(Dir() / "home");
  const std::string shipped = "// shipped //\nlevel 1\nend\n";
  testsupport::WriteFile(installed / "vexlin.cfg", shipped);
  filestest::UseHostSetting({(Dir() / "usr/bin/ombrix").string(), (Dir() / "home").string(), "", "", ""});
  // Neither .config nor ombrix exists under home yet, so the first save has to make the folders as
  // well as the copy.
  ASSERT_EQ(SaveSetting("level", 4), 1);
  const fs::path own = Dir() / "home/.config/ombrix/vexlin.cfg";
  EXPECT_EQ(testsupport::ReadFile(own), "// shipped //\nlevel 4\nend\n");
  EXPECT_EQ(testsupport::ReadFile(installed / "vexlin.cfg"), shipped) << "the installed file stays the shipped one";
  // equivalent asks whether both paths lead to the same file, so HostPath may spell it
  // differently.
  EXPECT_TRUE(fs::equivalent(fs::path(HostPath("vexlin.cfg")), own)) << "the next start reads the player's copy";
  ASSERT_EQ(SaveSetting("level", 6), 1);
  EXPECT_EQ(testsupport::ReadFile(own), "// shipped //\nlevel 6\nend\n") << "the second change edits the copy";
}

}  // namespace
