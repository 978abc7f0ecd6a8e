// SPDX-License-Identifier: GPL-2.0-or-later
// The game file layer: a member behaves like a plain file of its size; plain handles stay plain.
#include "resources/game_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "unit/logged_fixture.h"
#include "unit/resources/archive_fixture.h"

namespace {

// These tests check that a game file handle shows an archive member as if it were a plain file:
// positions count from the member's first byte, and reads and seeks stop at its end. MemberTest
// writes one archive for each test, opens it, and closes the handles taken through Open() when the
// test ends. Members share the archive file with their neighbours, so the contents are chosen to
// make a read outside the window visible. The last tests cover handles without an archive and the
// null handle.
const std::string kBefore = "previous member";
// In capitals, unlike the letters of hundred.bin, so bytes read past that member's end would stand
// out.
const std::string kNext = "NEXT MEMBER BYTES";

// The letters follow the position, so one byte tells where a read took place: position 10 holds
// 'k' and 15 holds 'p'.
std::string Hundred() {
  std::string bytes;
  for (int at = 0; at < 100; ++at) bytes.push_back(static_cast<char>('a' + at % 26));
  return bytes;
}

// An archive whose 100-byte member "hundred.bin" lies between two others.
class MemberTest : public LoggedTest {
 protected:
  // The data starts are 8, 23, 123 and 140. Since "tail" is the last data, the directory follows
  // it directly at 144, and reading on in overlong.bin runs through the directory to the end of
  // the file.
  void SetUp() override {
    LoggedTest::SetUp();
    jffixture::ArchiveBuilder archive;
    archive.AddMember("before.bin", kBefore);
    archive.AddMember("hundred.bin", Hundred());
    archive.AddMember("next.bin", kNext);
    // Its size runs past the end of the archive file.
    overlongStart_ = archive.AddData("tail");
    archive.AddEntry("overlong.bin", overlongStart_, 1000);
    const std::string bytes = archive.Build();
    archiveSize_ = static_cast<long>(bytes.size());
    testsupport::WriteFile(Dir() / "data" / "vexlin.jf", bytes);
    JfOpenArchive("data\\vexlin.jf");
    ASSERT_TRUE(JfEnabled);
  }
  // Handles opened here belong to the fixture, which closes them in TearDown. A test that closes
  // its own handles calls GameFileOpen directly, or they would be closed twice.
  GameFile Open(const char* name) {
    GameFile file = GameFileOpen(name, "rb");
    EXPECT_NE(file, nullptr) << name;
    if (file != nullptr) opened_.push_back(file);
    return file;
  }
  void TearDown() override {
    for (GameFile file : opened_) GameFileClose(file);
    LoggedTest::TearDown();
  }
  std::vector<GameFile> opened_;
  int32_t overlongStart_ = 0;
  long archiveSize_ = 0;
};

TEST_F(MemberTest, OpenLogsThroughTheArchive) {
  const size_t mark = Mark();
  GameFile file = Open("hundred.bin");
  ASSERT_NE(file, nullptr);
  const std::vector<std::string> lines = LinesSince(mark);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Entered JFOPen...");
  // fpos is 8 header bytes plus the 15 of before.bin. Only the start of the line is compared,
  // since the number after fp= differs from run to run.
  EXPECT_EQ(lines[1].rfind("The joined file 'hundred.bin' was opened... (fpos=23,fsize=100,fp=", 0), 0u) << lines[1];
  EXPECT_EQ(GameFileTell(file), 0);
}

// Origins are 0 for the start, 1 for the current position and 2 for the end, as in stdio. The
// position is expected after 10 bytes have been read.
struct SeekCase {
  const char* name;
  long offset;
  int origin;
  int result;     // 0 or -1
  long position;  // afterwards; a failed seek leaves 10
};

class MemberSeekTest : public MemberTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(MemberSeekTest, StaysInsideTheWindow) {
  GameFile file = Open("hundred.bin");
  ASSERT_NE(file, nullptr);
  // Moves off the start first, so that seeks from the current position differ from seeks from the
  // start, and a failed seek can be seen to leave the position alone.
  char skipped[10];
  ASSERT_EQ(GameFileRead(skipped, 1, sizeof skipped, file), 10u);
  EXPECT_EQ(GameFileSeek(file, GetParam().offset, GetParam().origin), GetParam().result);
  EXPECT_EQ(GameFileTell(file), GetParam().position);
  char byte = 0;
  // Position 100 is a valid place to seek to but has no byte to read.
  const size_t expectedRead = GetParam().position < 100 ? 1 : 0;
  ASSERT_EQ(GameFileRead(&byte, 1, 1, file), expectedRead);
  if (expectedRead == 1) {
    EXPECT_EQ(byte, Hundred()[static_cast<size_t>(GetParam().position)]);
  }
}

// The end itself is allowed: 100 from the start works and 101 fails, as do 10 + 91 and 10 - 11.
// The huge offset plus 10 still fits in a long, but adding the member's start, 23, would overflow,
// so the check has to come before that addition.
INSTANTIATE_TEST_SUITE_P(
    Seeks, MemberSeekTest,
    ::testing::Values(SeekCase{"ToTheEnd", 0, 2, 0, 100}, SeekCase{"ExactlyToTheEndFromStart", 100, 0, 0, 100},
                      SeekCase{"PastTheEnd", 101, 0, -1, 10}, SeekCase{"BeforeTheStart", -1, 0, -1, 10},
                      SeekCase{"ToTheStart", 0, 0, 0, 0}, SeekCase{"ForwardFromHere", 5, 1, 0, 15},
                      SeekCase{"BackBeforeTheStartFromHere", -11, 1, -1, 10},
                      SeekCase{"PastTheEndFromHere", 91, 1, -1, 10}, SeekCase{"BackFromTheEnd", -100, 2, 0, 0},
                      SeekCase{"PastTheEndFromTheEnd", 1, 2, -1, 10},
                      SeekCase{"HugeOffset", std::numeric_limits<long>::max() - 15, 1, -1, 10},
                      SeekCase{"UnknownOrigin", 0, 3, -1, 10}, SeekCase{"NegativeOrigin", 0, -1, -1, 10}),
    [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

TEST_F(MemberTest, ReadsNeverCrossIntoTheNextMember) {
  GameFile file = Open("hundred.bin");
  ASSERT_NE(file, nullptr);
  char block[128];
  // One element of 128 bytes does not fit in 100, so nothing is read and the position stays at 0.
  EXPECT_EQ(GameFileRead(block, 128, 1, file), 0u) << "a partial element is not read";
  EXPECT_EQ(GameFileTell(file), 0);
  // 100 / 3 gives 33 whole elements, which is 99 bytes; the last byte stays unread.
  EXPECT_EQ(GameFileRead(block, 3, 40, file), 33u) << "whole 3-byte elements only";
  EXPECT_EQ(GameFileTell(file), 99);
  ASSERT_EQ(GameFileSeek(file, 0, 0), 0);
  EXPECT_EQ(GameFileRead(block, 1, 128, file), 100u);
  EXPECT_EQ(std::string(block, 100), Hundred());
  EXPECT_EQ(GameFileRead(block, 1, 128, file), 0u);
  EXPECT_EQ(GameFileRead(block, 1, 1, file), 0u);
  EXPECT_EQ(GameFileTell(file), 100);
}

TEST_F(MemberTest, AMemberPastTheArchiveEndReadsOnlyWhatIsThere) {
  GameFile file = Open("overlong.bin");
  ASSERT_NE(file, nullptr);
  char block[2000];
  // The archive is 221 bytes long and the member starts at 140, so 81 bytes come back, not the
  // 1000 that the entry claims.
  EXPECT_EQ(GameFileRead(block, 1, sizeof block, file), static_cast<size_t>(archiveSize_ - overlongStart_));
  EXPECT_EQ(std::string(block, 4), "tail");
  EXPECT_EQ(GameFileRead(block, 1, sizeof block, file), 0u);
  // Seeking goes by the size in the directory entry, so the end is 1000 even though the file stops
  // earlier.
  EXPECT_EQ(GameFileSeek(file, 0, 2), 0);
  EXPECT_EQ(GameFileTell(file), 1000);
}

TEST_F(MemberTest, TwoOpensOfOneMemberHaveTheirOwnPositions) {
  GameFile first = Open("hundred.bin");
  GameFile second = Open("hundred.bin");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Separate streams are what keep the positions apart; a shared one would let reading the first
  // handle move the second.
  ASSERT_NE(first.stream, second.stream);
  char block[40];
  EXPECT_EQ(GameFileRead(block, 1, 40, first), 40u);
  EXPECT_EQ(GameFileTell(first), 40);
  EXPECT_EQ(GameFileTell(second), 0);
  char byte = 0;
  EXPECT_EQ(GameFileRead(&byte, 1, 1, second), 1u);
  EXPECT_EQ(byte, 'a');
}

TEST_F(MemberTest, PlainFileWhileTheArchiveIsOpenUsesPlainOperations) {
  testsupport::WriteFile(Dir() / "plain.txt", "0123456789");
  GameFile file = Open("plain.txt");
  ASSERT_NE(file, nullptr);
  // A member refuses a seek past its end, so success here shows that no window is applied to the
  // plain file.
  EXPECT_EQ(GameFileSeek(file, 500, 0), 0) << "a plain stream may seek past its end";
  EXPECT_EQ(GameFileTell(file), 500);
  EXPECT_EQ(GameFileSeek(file, 3, 0), 0);
  char block[16];
  EXPECT_EQ(GameFileRead(block, 1, sizeof block, file), 7u);
  EXPECT_EQ(std::string(block, 7), "3456789");
}

// A closed member's stream may come back at the same address from the next open: the new handle
// must read its own window, and closing one member leaves the others as they were.
TEST_F(MemberTest, AMemberOpenedAfterACloseReadsItsOwnWindow) {
  GameFile first = GameFileOpen("before.bin", "rb");
  GameFile second = GameFileOpen("hundred.bin", "rb");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GameFileClose(second), 0);
  // Opened straight after the close, when its stream is most likely to get the address that
  // hundred.bin's stream had.
  GameFile third = GameFileOpen("next.bin", "rb");
  ASSERT_NE(third, nullptr);
  char block[32];
  ASSERT_EQ(GameFileRead(block, 1, sizeof block, third), kNext.size());
  EXPECT_EQ(std::string(block, kNext.size()), kNext);
  EXPECT_EQ(GameFileSeek(third, 0, 2), 0);
  // 17, the size of next.bin; a window left over from the closed member would give 100.
  EXPECT_EQ(GameFileTell(third), static_cast<long>(kNext.size()));
  ASSERT_EQ(GameFileRead(block, 1, sizeof block, first), kBefore.size());
  EXPECT_EQ(std::string(block, kBefore.size()), kBefore);
  EXPECT_EQ(GameFileClose(first), 0);
  EXPECT_EQ(GameFileClose(third), 0);
}

using GameFileWithoutArchive = LoggedTest;

// No archive is opened in this test, so the lookup stops at "JF not enabled.." and the plain file
// is used.
TEST_F(GameFileWithoutArchive, OpensThePlainFileAfterThreeLines) {
  testsupport::WriteFile(Dir() / "help.pcx", "HELP");
  const size_t mark = Mark();
  GameFile file = GameFileOpen("help.pcx", "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Entered JFOPen...", "JF not enabled..",
                                                        "Could not find file in datafile.. using normal open"}));
  char block[8];
  EXPECT_EQ(GameFileRead(block, 1, sizeof block, file), 4u);
  EXPECT_EQ(GameFileClose(file), 0);
  // With neither a member nor a plain file of that name, the result compares equal to nullptr.
  EXPECT_EQ(GameFileOpen("absent.pcx", "rb"), nullptr);
}

// Each result is the failure value of its operation, so a caller that missed a failed open sees an
// error from the next call.
TEST(GameFileNullHandle, EveryOperationFailsHarmlessly) {
  char block[4];
  EXPECT_EQ(GameFileRead(block, 1, sizeof block, nullptr), 0u);
  EXPECT_EQ(GameFileSeek(nullptr, 0, 0), -1);
  EXPECT_EQ(GameFileTell(nullptr), -1);
  EXPECT_NE(GameFileClose(nullptr), 0);
}

}  // namespace
