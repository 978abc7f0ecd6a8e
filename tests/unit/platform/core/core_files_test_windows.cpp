// SPDX-License-Identifier: GPL-2.0-or-later
// Where the program finds its files on Windows: the game directory is the program's own folder, the
// file system itself takes any case and either separator, and every file is read and written as bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/core_files.h"
#include "platform/core/core_files_headless.h"
#include "platform/core/core_test_mode.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

class HostPlacesTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Game() / "data");
    testsupport::WriteFile(Game() / "vexlin.cfg", "end\n");
  }

  fs::path Game() const { return scratch_.Path() / "Ombrix"; }
  HostSetting Setting() const { return {(Game() / "ombrix.exe").string(), "", "", ""}; }

  testsupport::ScratchDir scratch_;
};

TEST_F(HostPlacesTest, GameDirectoryIsTheProgramsFolderWhenItHoldsTheSettings) {
  const HostPlaces places = FindHostPlaces(Setting());
  EXPECT_EQ(places.gameDir, Game().string());
  EXPECT_FALSE(places.shared) << "a folder the player may write to keeps every file";
  const HostPlaces elsewhere = FindHostPlaces({(scratch_.Path() / "ombrix.exe").string(), "", "", ""});
  EXPECT_EQ(elsewhere.gameDir, "") << "no settings beside the program: the working directory";
  EXPECT_EQ(FindHostPlaces({}).gameDir, "");
}

TEST_F(HostPlacesTest, EitherSeparatorAndAnyCaseReachTheSameFile) {
  testmode::Scope scope;
  filestest::UseHostSetting(Setting());
  EXPECT_EQ(HostPath("data\\vexlin.log"), (Game() / "data" / "vexlin.log").string());
  testsupport::WriteFile(Game() / "data" / "theme1bg.pcx", "pcx");
  for (const char* name : {"data\\theme1bg.pcx", "data/theme1bg.pcx", "DATA\\Theme1BG.PCX"}) {
    std::FILE* file = HostOpen(name, "r");
    ASSERT_NE(file, nullptr) << name;
    char bytes[4] = {};
    EXPECT_EQ(std::fread(bytes, 1, 3, file), 3u) << name;
    EXPECT_STREQ(bytes, "pcx") << name;
    std::fclose(file);
  }
}

// The game writes its own CR LF: a text mode would double the CR, and on reading drop it and stop
// at a Ctrl+Z.
TEST_F(HostPlacesTest, FilesAreWrittenAndReadAsTheyAre) {
  testmode::Scope scope;
  filestest::UseHostSetting(Setting());
  const std::string bytes("line\r\nnext\n\x1A" "after", 17);
  for (const char* mode : {"w", "wt", "wb"}) {
    std::FILE* out = HostOpen("data\\bytes.txt", mode);
    ASSERT_NE(out, nullptr) << mode;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    EXPECT_EQ(testsupport::ReadFile(Game() / "data" / "bytes.txt"), bytes) << mode;
    std::FILE* in = HostOpen("data\\bytes.txt", "r");
    ASSERT_NE(in, nullptr) << mode;
    std::string read(64, '\0');
    read.resize(std::fread(read.data(), 1, read.size(), in));
    std::fclose(in);
    EXPECT_EQ(read, bytes) << mode;
  }
}

}  // namespace
