// SPDX-License-Identifier: GPL-2.0-or-later
// Where the program finds its files: the game directory from the program's own place (the build's
// layout, the installed one, neither), the XDG folders and their fall-backs, and the names that
// move to them when the game directory is shared.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/core_files.h"
#include "platform/core/core_files_headless.h"
#include "platform/core/core_test_mode.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A build's game directory and an installed tree side by side in a scratch folder, and a home.
class HostPlacesTest : public testing::Test {
 protected:
  // Lays out both trees with no program file in either: the tests pass only a program path, so
  // what lies around that path decides the result. Each tree has its own vexlin.cfg, so a test can
  // tell which directory was chosen.
  void SetUp() override {
    root_ = scratch_.Path();
    fs::create_directories(Build() / "data");
    testsupport::WriteFile(Build() / "vexlin.cfg", "end\n");
    fs::create_directories(Prefix() / "bin");
    fs::create_directories(Installed() / "data");
    testsupport::WriteFile(Installed() / "vexlin.cfg", "end\n");
    fs::create_directories(Home());
  }

  fs::path Build() const { return root_ / "build" / "game"; }
  fs::path Prefix() const { return root_ / "usr"; }
  fs::path Installed() const { return Prefix() / "share" / "ombrix"; }
  fs::path Home() const { return root_ / "home"; }
  // The fields are the program's path, the home, then the values of the state and config folder
  // variables; a fifth, the data folder's, is left to its default here. Empty strings stand for
  // unset variables, so the player's folders fall back to ones below Home().
  HostSetting InstalledSetting() const { return {(Prefix() / "bin" / "ombrix").string(), Home().string(), "", ""}; }

  testsupport::ScratchDir scratch_;
  // Empty until SetUp copies the scratch folder's path. The helpers above build on it, so their
  // paths are right only from then on.
  fs::path root_;
};

TEST_F(HostPlacesTest, GameDirectoryComesFromTheProgramsOwnPlace) {
  struct Case {
    const char* what;
    fs::path program;
    // An empty path turns into "", the very value FindHostPlaces gives when it settles on the
    // working directory.
    fs::path gameDir;  // empty: the working directory
    bool shared;
  };
  const Case cases[] = {
      {"the build: settings beside the program", Build() / "ombrix", Build(), false},
      {"installed: bin/../share/ombrix", Prefix() / "bin" / "ombrix", Installed(), true},
      {"neither: the working directory", root_ / "elsewhere" / "ombrix", {}, false},
      {"no program path: the working directory", {}, {}, false},
  };
  for (const Case& c : cases) {
    const HostPlaces places = FindHostPlaces({c.program.string(), Home().string(), "", ""});
    // Paths are compared as text, so the installed directory has to come back as usr/share/ombrix
    // below the root, with no "bin/.." left in it.
    EXPECT_EQ(places.gameDir, c.gameDir.string()) << c.what;
    EXPECT_EQ(places.shared, c.shared) << c.what;
    // The player's state folder is set exactly when the game directory is shared; an unshared one
    // keeps the log itself, and an empty stateDir says so.
    EXPECT_EQ(places.stateDir.empty(), !c.shared) << c.what;
  }
}

TEST_F(HostPlacesTest, XdgFoldersCountOnlyWhenAbsoluteAndFallBackToHome) {
  struct Case {
    const char* what;
    // The three inputs come first, the two expected folders after them. A state home of
    // "/var/tmp/st" gives "/var/tmp/st/ombrix", while the relative "state" is dropped and gives
    // ".local/state/ombrix" below the home.
    std::string home, stateHome, configHome;
    std::string stateDir, configDir;
  };
  const std::string home = Home().string();
  const Case cases[] = {
      {"unset", home, "", "", home + "/.local/state/ombrix", home + "/.config/ombrix"},
      {"absolute", home, "/var/tmp/st", "/var/tmp/cf", "/var/tmp/st/ombrix", "/var/tmp/cf/ombrix"},
      {"relative values are ignored", home, "state", "conf", home + "/.local/state/ombrix", home + "/.config/ombrix"},
      {"no home and no variables: nowhere", "", "", "", "", ""},
      {"no home but absolute variables", "", "/s", "/c", "/s/ombrix", "/c/ombrix"},
      {"a relative home counts as none", "home", "", "", "", ""},
      {"a relative home with absolute variables", "./home", "/s", "/c", "/s/ombrix", "/c/ombrix"},
  };
  for (const Case& c : cases) {
    // The program stands in the installed tree so that the game directory is shared; in a writable
    // build stateDir would be empty whatever the variables hold.
    const HostPlaces places =
        FindHostPlaces({(Prefix() / "bin" / "ombrix").string(), c.home, c.stateHome, c.configHome});
    EXPECT_EQ(places.stateDir, c.stateDir) << c.what;
    EXPECT_EQ(places.configDir, c.configDir) << c.what;
  }
}

TEST_F(HostPlacesTest, ABuildThatIsNotWritableIsShared) {
  // Permission bits do not stop root, so the build would still count as writable and the test
  // could not show anything.
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  // 0555 leaves reading and searching, so vexlin.cfg is still found beside the program and only
  // the missing write permission can make the directory shared.
  ASSERT_EQ(chmod(Build().c_str(), 0555), 0);
  const HostPlaces places = FindHostPlaces({(Build() / "ombrix").string(), Home().string(), "", ""});
  // The write permission is given back as soon as the places are known, since nothing in the
  // folder can be deleted without it.
  chmod(Build().c_str(), 0755);
  EXPECT_EQ(places.gameDir, Build().string());
  EXPECT_TRUE(places.shared);
}

TEST_F(HostPlacesTest, SharedGameDirectoryMovesTheLogAndTakesThePlayersOwnSettings) {
  testmode::Scope scope;
  filestest::UseHostSetting(InstalledSetting());
  const std::string state = (Home() / ".local/state/ombrix").string();
  const std::string installed = Installed().string();
  // Of the names asked for here only the log moves at once, and it loses its "data" folder on the
  // way: the state folder holds vexlin.log directly.
  EXPECT_EQ(HostPath("data\\vexlin.log"), state + "/vexlin.log");
  EXPECT_EQ(HostPath("vexlin.cfg"), installed + "/vexlin.cfg") << "no settings of the player's own yet";
  EXPECT_EQ(HostPath("data\\data016.avi"), installed + "/data/data016.avi");
  EXPECT_EQ(HostPath("title.pcx"), installed + "/title.pcx");
  EXPECT_EQ(HostPath("data\\vexlin.jf"), installed + "/data/vexlin.jf");

  const fs::path own = Home() / ".config/ombrix/vexlin.cfg";
  fs::create_directories(own.parent_path());
  testsupport::WriteFile(own, "logging 1\nend\n");
  // The setting has not been given again since the first lookup, so HostPath has to look for the
  // player's copy at the call and not keep its earlier answer.
  EXPECT_EQ(HostPath("vexlin.cfg"), own.string());
}

// Only a regular file in the config folder is the player's own settings; anything else of that
// name leaves the installed settings in force.
TEST_F(HostPlacesTest, ThePlayersOwnSettingsAreARegularFileOnly) {
  testmode::Scope scope;
  filestest::UseHostSetting(InstalledSetting());
  const fs::path own = Home() / ".config/ombrix/vexlin.cfg";
  const fs::path installed = Installed() / "vexlin.cfg";
  const struct {
    const char* what;
    // Plain function pointers, so the lambdas cannot capture; both paths are handed in, and the
    // case that links to the installed settings takes the second.
    void (*make)(const fs::path& own, const fs::path& installed);
    fs::path taken;
  } cases[] = {
      {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directories(at); }, installed},
      {"a link to nothing", [](const fs::path& at, const fs::path&) { fs::create_symlink("gone.cfg", at); },
       installed},
      {"a link to a regular file", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); }, own},
      {"a regular file", [](const fs::path& at, const fs::path&) { testsupport::WriteFile(at, "end\n"); }, own},
  };
  for (const auto& c : cases) {
    // Clears what the case before planted. remove_all deletes a symbolic link itself and not its
    // target, so the installed settings outlive the case that links to them.
    fs::remove_all(own.parent_path());
    fs::create_directories(own.parent_path());
    c.make(own, installed);
    // For the link to a regular file the answer is the link's own path in the config folder, not
    // the path it points to.
    EXPECT_EQ(HostPath("vexlin.cfg"), c.taken.string()) << c.what;
  }
}

// The real program's setting: a relative HOME is taken for unset, so the home is the user's own.
TEST(ProgramSetting, ARelativeHomeCountsAsUnset) {
  const char* before = std::getenv("HOME");
  // Copied because setenv below may change or free the text getenv points to; afterwards the
  // pointer only tells whether HOME was set at all.
  const std::string saved = before ? before : "";
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  // getpwuid returns storage that a later call may overwrite, and ProgramSetting may look the user
  // up as well, so the folder is copied first.
  const std::string own = user->pw_dir;
  const struct {
    const char* home;
    std::string expected;
  } cases[] = {{"relative/home", own}, {"", own}, {"/var/tmp/elsewhere", "/var/tmp/elsewhere"}};
  for (const auto& c : cases) {
    setenv("HOME", c.home, 1);
    // EXPECT and not ASSERT, so that a failing case still reaches the code below that puts HOME
    // back for the tests that follow.
    EXPECT_EQ(ProgramSetting().home, c.expected) << "HOME=" << c.home;
  }
  // An unset HOME and an empty one are different states of the environment, so the variable is
  // removed again if it was not there before.
  if (before) {
    setenv("HOME", saved.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

TEST_F(HostPlacesTest, WritableBuildKeepsEveryFileInItsGameDirectory) {
  testmode::Scope scope;
  // A valid home is given, and settings are put in its config folder, so the build's own paths can
  // win only because its directory is writable and not for want of another place.
  filestest::UseHostSetting({(Build() / "ombrix").string(), Home().string(), "", ""});
  fs::create_directories(Home() / ".config/ombrix");
  testsupport::WriteFile(Home() / ".config/ombrix/vexlin.cfg", "end\n");  // not looked at
  EXPECT_EQ(HostPath("data\\vexlin.log"), (Build() / "data/vexlin.log").string());
  EXPECT_EQ(HostPath("vexlin.cfg"), (Build() / "vexlin.cfg").string());
}

TEST_F(HostPlacesTest, OpeningTheLogMakesTheStateFolderForTheUserAlone) {
  testmode::Scope scope;
  filestest::UseHostSetting(InstalledSetting());
  // The read comes before the log is opened, as the check that no folder was made would mean
  // nothing after it.
  std::FILE* settings = HostOpen("vexlin.cfg", "r");
  ASSERT_NE(settings, nullptr);
  std::fclose(settings);
  EXPECT_FALSE(fs::exists(Home() / ".local")) << "reading makes no folders";

  std::FILE* log = HostOpen("data\\vexlin.log", "w");
  ASSERT_NE(log, nullptr);
  std::fclose(log);
  const fs::path state = Home() / ".local/state/ombrix";
  EXPECT_TRUE(fs::is_regular_file(state / "vexlin.log"));
  // The mask keeps the permission bits alone. The result must be exactly 0700: the owner has full
  // access, and group and others have none.
  EXPECT_EQ(fs::status(state).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(Installed() / "data/vexlin.log"));
}

// A player whose files have no place (a home that is a file, no home at all) is told once, on
// standard error, since the log that would tell lies in that place too.
TEST_F(HostPlacesTest, APlayersFolderThatCannotBeMadeIsSaidOnceOnStandardError) {
  // A regular file where the home should be: no folder can be created below it, whatever the
  // user's rights.
  testsupport::WriteFile(root_ / "home-file", "not a folder");
  const struct {
    const char* what;
    std::string home;
    const char* said;
  } cases[] = {
      {"a home that is a file", (root_ / "home-file").string(), "cannot be made ("},
      {"no home", "", "(no home folder is known)"},
  };
  for (const auto& c : cases) {
    // Both cases expect the message although it is said only once, so each starts with a scope and
    // a setting of its own.
    testmode::Scope scope;
    filestest::UseHostSetting({(Prefix() / "bin" / "ombrix").string(), c.home, "", "", ""});
    testing::internal::CaptureStderr();
    std::FILE* log = HostOpen("data\\vexlin.log", "w");
    // A second request for the player's folders, made while standard error is still captured: it
    // must add nothing to what opening the log already said.
    const std::string scores = HostWritePath("data\\scores.txt");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, nullptr) << c.what;
    if (log != nullptr) std::fclose(log);
    EXPECT_NE(said.find("ombrix: the log and the best scores are not kept"), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    // The first line break has to be the last character, which means exactly one line. With empty
    // text both sides would be the largest size_t and match, so the searches above are what
    // require a message.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << c.what << ": said once: " << said;
  }
}

TEST_F(HostPlacesTest, TestModeFindsFilesInTheWorkingDirectoryUntilGivenASetting) {
  testmode::Scope scope;
  EXPECT_EQ(HostPath("data\\vexlin.log"), "data/vexlin.log");
  filestest::UseHostSetting(InstalledSetting());
  EXPECT_NE(HostPath("data\\vexlin.log"), "data/vexlin.log");
  // The outer scope is still alive here; installing again is enough to bring back the working
  // directory.
  testmode::Install();  // a new install forgets the setting
  EXPECT_EQ(HostPath("data\\vexlin.log"), "data/vexlin.log");
}

TEST(FileNames, BackslashesBecomeSlashes) {
  EXPECT_EQ(HostPath("data\\vexlin.log"), "data/vexlin.log");
  EXPECT_EQ(HostPath("title.pcx"), "title.pcx");
}

// A scratch folder holding data/Theme1BG.pcx, data/levels/Theme1.dat, both a.txt and A.TXT, and
// b.TXT and B.txt (neither named "b.txt").
struct CaseLookup {
  const char* name;
  const char* gameName;
  const char* found;  // the host path opened
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// struct's raw bytes.
void PrintTo(const CaseLookup& c, std::ostream* out) { *out << c.name; }

class FileCaseTest : public testing::TestWithParam<CaseLookup> {};

TEST_P(FileCaseTest, FindsThePlainFileWithoutRegardToCaseExactNameFirst) {
  const CaseLookup& c = GetParam();
  testsupport::ScratchDir scratch(false);
  for (const char* file : {"data/Theme1BG.pcx", "data/levels/Theme1.dat", "a.txt", "A.TXT", "b.TXT", "B.txt"}) {
    testsupport::WriteFile(file, file);  // each file holds its own name
  }
  // MatchFileCase works on host paths, so HostPath turns the backslashes into slashes first.
  EXPECT_EQ(MatchFileCase(HostPath(c.gameName)), c.found);
  std::FILE* file = HostOpen(c.gameName, "rb");
  ASSERT_NE(file, nullptr);
  // Filled with zeros and read one byte short of its size, so the text always ends in a
  // terminator.
  char text[64] = {};
  std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  // The content tells which file was really opened, even between a.txt and A.TXT. Each file holds
  // its plain name, so "./data/../data/Theme1BG.pcx" is reduced to "data/Theme1BG.pcx" before the
  // comparison.
  EXPECT_EQ(text, std::filesystem::path(c.found).lexically_normal().string());
}

// For "b.txt" both b.TXT and B.txt match when case is ignored; 'B' (0x42) sorts before 'b' (0x62),
// so B.txt is taken. The last argument names each test after its case, so those names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    FileNames, FileCaseTest,
    testing::Values(CaseLookup{"ExactName", "data\\Theme1BG.pcx", "data/Theme1BG.pcx"},
                    CaseLookup{"NameInAnotherCase", "data\\theme1bg.PCX", "data/Theme1BG.pcx"},
                    CaseLookup{"FoldersInAnotherCase", "DATA\\Levels\\THEME1.DAT", "data/levels/Theme1.dat"},
                    CaseLookup{"ExactNameWinsOverAnotherCase", "A.TXT", "A.TXT"},
                    CaseLookup{"OfSeveralMatchesTheFirstInByteOrder", "b.txt", "B.txt"},
                    CaseLookup{"DotFoldersStay", "./data/../data/THEME1BG.pcx", "./data/../data/Theme1BG.pcx"}),
    [](const testing::TestParamInfo<CaseLookup>& info) { return info.param.name; });

// What is planted where the log is written is left alone: a link is never written through, and a
// FIFO or a folder never holds the open, for writing as for reading.
TEST(FileNames, ALinkOrAFifoAtAWrittenNameIsLeftAlone) {
  testmode::Scope scope;
  testsupport::ScratchDir scratch;
  const fs::path victim = scratch.Path() / "victim";
  testsupport::WriteFile(victim, "precious\n");
  const struct {
    const char* what;
    // A std::function and not a plain pointer, because the first case captures the victim's path.
    std::function<void(const fs::path&)> plant;
    const char* mode;
    const char* refused;
  } cases[] = {
      {"a link, written", [&](const fs::path& at) { fs::create_symlink(victim, at); }, "w",
       "a symbolic link, not a file"},
      {"a FIFO, written", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, "w",
       "a FIFO or a device, not a file"},
      {"a FIFO, read", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, "r", "a FIFO, not a file"},
      {"a folder, read", [](const fs::path& at) { fs::create_directory(at); }, "r", "a folder, not a file"},
  };
  for (const auto& c : cases) {
    const fs::path at = scratch.Path() / "data" / "vexlin.log";
    fs::remove_all(at);
    c.plant(at);
    std::string refused;
    // An ordinary open of a FIFO waits for the other end, which nobody opens here, so losing this
    // refusal would show as a test that hangs and not as a failed check.
    std::FILE* file = HostOpen("data\\vexlin.log", c.mode, &refused);
    EXPECT_EQ(file, nullptr) << c.what;
    if (file != nullptr) std::fclose(file);
    EXPECT_EQ(refused, std::string("data/vexlin.log is ") + c.refused) << c.what;
    // Mode "w" empties the file it opens, so following the link would already have cost the victim
    // its content.
    EXPECT_EQ(testsupport::ReadFile(victim), "precious\n") << c.what;
  }
}

TEST(FileNames, WhatMatchesNothingStaysAsWrittenAndIsCreatedThere) {
  testsupport::ScratchDir scratch(false);
  testsupport::WriteFile("data/vexlin.log", "old");
  // Matching goes folder by folder: "Data" is found as "data", and from "Missing" on, where
  // nothing matches, the rest stays as written.
  EXPECT_EQ(MatchFileCase("Data/Missing/file.pcx"), "data/Missing/file.pcx");
  EXPECT_EQ(HostOpen("data\\missing.pcx", "rb"), nullptr);
  // Writing: into the folder in whatever case it has, onto the file that exists in another case.
  for (const char* name : {"DATA\\New.log", "Data\\VEXLIN.LOG"}) {
    // The first name creates data/New.log, keeping the case it was given; the second opens the
    // existing data/vexlin.log and replaces "old".
    std::FILE* file = HostOpen(name, "w");
    ASSERT_NE(file, nullptr) << name;
    std::fputs("new", file);
    std::fclose(file);
  }
  EXPECT_EQ(testsupport::ReadFile("data/New.log"), "new");
  EXPECT_EQ(testsupport::ReadFile("data/vexlin.log"), "new");
  // Two entries only: no VEXLIN.LOG beside vexlin.log, and nothing created by the lookup or the
  // failed read above.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), std::filesystem::directory_iterator()), 2);
}

}  // namespace

namespace {

// The best scores follow the log: the player's data folder when the game directory is shared,
// beside the game in a writable build; the replacement and the set-aside copy lie beside them.
TEST_F(HostPlacesTest, BestScoresGoToThePlayersDataFolderWhenShared) {
  testmode::Scope scope;
  const fs::path absolute = root_ / "xdg-data";
  const struct {
    const char* what;
    std::string dataHome;
    fs::path folder;
  } cases[] = {
      {"XDG_DATA_HOME unset", "", Home() / ".local/share/ombrix"},
      {"XDG_DATA_HOME relative", "relative/data", Home() / ".local/share/ombrix"},
      {"XDG_DATA_HOME absolute", absolute.string(), absolute / "ombrix"},
  };
  for (const auto& c : cases) {
    filestest::UseHostSetting({(Prefix() / "bin" / "ombrix").string(), Home().string(), "", "", c.dataHome});
    EXPECT_EQ(HostPath("data\\scores.txt"), (c.folder / "scores.txt").string()) << c.what;
    // The set-aside name has to move with the table; otherwise the copy would be sought in the
    // shared game directory.
    EXPECT_EQ(HostPath("data\\scores.txt.bad"), (c.folder / "scores.txt.bad").string()) << c.what;
  }
  // An absolute data folder is given on purpose: a writable build passes over it and keeps the
  // scores beside the game.
  filestest::UseHostSetting({(Build() / "ombrix").string(), Home().string(), "", "", absolute.string()});
  EXPECT_EQ(HostPath("data\\scores.txt"), (Build() / "data/scores.txt").string());
}

}  // namespace
