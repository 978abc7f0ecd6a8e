// SPDX-License-Identifier: GPL-2.0-or-later
// The joined-file archive: name encoding, reading the directory, finding and opening members.
#include "resources/archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resources/game_file.h"
#include "unit/logged_fixture.h"
#include "unit/resources/archive_fixture.h"

namespace {

using namespace std::string_literals;

// The tests build archives in memory, write them into the test's own folder, and let JfOpenArchive
// read the directory into the global JfDirectory and JfEnabled. They then open members either
// directly with JfOpen or through the game file layer, and compare contents and log lines. An
// archive has to be installed before JfOpenArchive runs, because the directory is read at that
// call. Where a test checks the log of one step, it takes Mark() just before that step so that
// earlier lines do not count.
constexpr const char* kArchive = "data\\vexlin.jf";

// Byte 0 ends a name, so only 1 to 255 are tried; with the terminator they fill the 256-byte
// buffer exactly. A byte encoded to 0 would cut the string short, which the size check catches
// before decoding is tried.
TEST(JfNames, EveryByteSurvivesEncodingWithEveryKey) {
  for (int key = 0; key < 256; ++key) {
    char name[256];
    for (int byte = 1; byte < 256; ++byte) name[byte - 1] = static_cast<char>(byte);
    name[255] = '\0';
    JfEncodeName(name, static_cast<uint8_t>(key));
    ASSERT_EQ(std::string(name).size(), 255u) << "an encoded byte became 0 with key " << key;
    JfDecodeName(name, static_cast<uint8_t>(key));
    for (int byte = 1; byte < 256; ++byte) {
      ASSERT_EQ(static_cast<uint8_t>(name[byte - 1]), byte) << "key " << key;
    }
  }
}

// Plain 0x08 with key 0x10 rotates to 0x01 and is stored as 0x11. Storing the key in place of a
// sum of 0 stays reversible: another byte could give the key only if it rotated to 0, and no
// nonzero byte does.
TEST(JfNames, EncodingRotatesRightThenAddsTheKey) {
  struct Case {
    uint8_t plain, key, stored;
  } const cases[] = {
      {0x08, 0, 0x01},   // 00001000 rotated right by 3
      {0x01, 0, 0x20},   // the low bit comes round to the top
      {0x08, 0x10, 0x11},
      {0xF8, 0x01, 0x20},  // 0x1F + 1
      {0x08, 0xFF, 0xFF},  // 0x01 + 0xFF is 0: stored as the key itself
  };
  for (const Case& c : cases) {
    char name[2] = {static_cast<char>(c.plain), '\0'};
    JfEncodeName(name, c.key);
    EXPECT_EQ(static_cast<uint8_t>(name[0]), c.stored) << "plain " << int(c.plain) << " key " << int(c.key);
  }
}

class ArchiveTest : public LoggedTest {
 protected:
  // Writes the file that kArchive names, so it has to come before JfOpenArchive(kArchive).
  void Install(const jffixture::ArchiveBuilder& archive) {
    testsupport::WriteFile(Dir() / "data" / "vexlin.jf", archive.Build());
  }
  // The member's whole content through the game file layer, or "<none>" when it did not open.
  static std::string ReadWhole(const char* name) {
    // The layer falls back to a plain file when no member matches, so tests give the member and
    // the plain file different contents to tell which one was opened.
    GameFile file = GameFileOpen(name, "rb");
    if (file == nullptr) return "<none>";
    std::string bytes;
    // Smaller than some files may be, so the loop reads until a call returns 0; with an element
    // size of 1 the result is a byte count.
    char buffer[64];
    while (size_t got = GameFileRead(buffer, 1, sizeof buffer, file)) bytes.append(buffer, got);
    GameFileClose(file);
    return bytes;
  }
  // Copies the names out of the global directory in its own order, duplicates included, so a test
  // can compare the whole list at once.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const JfDirEntry& entry : JfDirectory) names.push_back(entry.name);
    return names;
  }
};

TEST_F(ArchiveTest, ReadsTheDirectoryInFileOrderWithoutLogging) {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("title.pcx", "TITLE");
  archive.AddMember("theme1.dat", "Field 1 2\n");
  archive.AddMember("empty.dat", "");
  Install(archive);
  // Taken before the archive is read, so the empty line list below shows that a good archive is
  // read silently.
  const size_t mark = Mark();
  JfOpenArchive(kArchive);
  EXPECT_TRUE(JfEnabled);
  EXPECT_TRUE(LinesSince(mark).empty());
  EXPECT_EQ(Names(), (std::vector<std::string>{"title.pcx", "theme1.dat", "empty.dat"}));
  EXPECT_EQ(JfDirectory.front().archivePath, kArchive);
  EXPECT_EQ(JfDirectory.back().size, 0);
  EXPECT_EQ(ReadWhole("theme1.dat"), "Field 1 2\n");
  EXPECT_EQ(ReadWhole("empty.dat"), "");
}

// Both entries stay in the directory with their own offsets, 8 and 13; the lookup settles on the
// earlier one.
TEST_F(ArchiveTest, FirstOfTwoSameNamesWins) {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("font.pcx", "first");
  archive.AddMember("font.pcx", "second");
  Install(archive);
  JfOpenArchive(kArchive);
  EXPECT_EQ(ReadWhole("font.pcx"), "first");
}

TEST_F(ArchiveTest, NamesDifferingInCaseAreNotMembers) {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("title.pcx", "member");
  Install(archive);
  // Differs from the member's name only in its first letter. A lookup that ignored case would
  // return "member" instead of "plain".
  testsupport::WriteFile(Dir() / "Title.pcx", "plain");
  JfOpenArchive(kArchive);
  const size_t mark = Mark();
  EXPECT_EQ(ReadWhole("Title.pcx"), "plain");
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Entered JFOPen...", "Error in JfOpen - cannot find file",
                                                        "Could not find file in datafile.. using normal open"}));
}

// The limit of 100 bytes includes the terminating 0, so 99 characters fit and 100 do not. An
// overlong name hides where its entry ends, so reading stops there and after.dat is lost as well,
// although its own entry is whole.
TEST_F(ArchiveTest, NameOf99BytesIsReadAndOneOf100EndsTheDirectory) {
  const std::string name99(99, 'n');
  jffixture::ArchiveBuilder archive;
  archive.AddMember("before.dat", "B");
  archive.AddMember(name99, "ninety-nine");
  archive.AddMember(std::string(100, 'm'), "lost");  // no 0 byte within 100 bytes
  archive.AddMember("after.dat", "lost too");
  Install(archive);
  JfOpenArchive(kArchive);
  // The two entries read before the overlong name are enough to keep the archive in use.
  ASSERT_TRUE(JfEnabled);
  EXPECT_EQ(Names(), (std::vector<std::string>{"before.dat", name99}));
  EXPECT_EQ(ReadWhole(name99.c_str()), "ninety-nine");
  EXPECT_EQ(ReadWhole("before.dat"), "B");
}

TEST_F(ArchiveTest, KeyZeroWorksLikeAnyOther) {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("level.dat", "zero");
  // Has to follow the last AddMember, since more data would move the directory and change the key.
  // Here the data ends at 8 + 4 = 12 and 244 dots bring the directory to 256, whose low byte is 0;
  // the member's own offset stays 8.
  archive.PadToKey(0);
  Install(archive);
  ASSERT_EQ(archive.DirectoryOffset() & 0xFF, 0);
  JfOpenArchive(kArchive);
  EXPECT_EQ(Names(), (std::vector<std::string>{"level.dat"}));
  EXPECT_EQ(ReadWhole("level.dat"), "zero");
}

TEST_F(ArchiveTest, EmptyDirectoryLeavesTheArchiveDisabled) {
  jffixture::ArchiveBuilder archive;
  // Adds data without an entry: the directory offset is 8 + 14 = 22, which is also the file's
  // length, so there is no entry to read.
  archive.AddData("orphaned bytes");
  Install(archive);
  testsupport::WriteFile(Dir() / "title.pcx", "plain");
  JfOpenArchive(kArchive);
  EXPECT_FALSE(JfEnabled);
  EXPECT_EQ(JfFindEntry("title.pcx"), nullptr);
  const size_t mark = Mark();
  EXPECT_EQ(ReadWhole("title.pcx"), "plain");
  // The middle line tells this case from an enabled archive that lacks the name, which logs "Error
  // in JfOpen - cannot find file" instead.
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Entered JFOPen...", "JF not enabled..",
                                                        "Could not find file in datafile.. using normal open"}));
}

// One damaged file with its expected outcome. Only the start of the log line is compared, because
// some messages go on after " - " with text the cases do not fix.
struct BrokenArchive {
  const char* name;
  std::string bytes;       // the file; "<missing>" for none
  std::string logPrefix;   // the line the reader writes, from its start
  std::vector<std::string> entries;  // what stays usable
};

class BrokenArchiveTest : public ArchiveTest, public ::testing::WithParamInterface<BrokenArchive> {};

TEST_P(BrokenArchiveTest, LogsAndKeepsOnlyWholeEntries) {
  if (GetParam().bytes != "<missing>") testsupport::WriteFile(Dir() / "data" / "vexlin.jf", GetParam().bytes);
  const size_t mark = Mark();
  JfOpenArchive(kArchive);
  const std::vector<std::string> lines = LinesSince(mark);
  // Stops the test here when nothing was logged, since lines[0] would not exist.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].substr(0, GetParam().logPrefix.size()), GetParam().logPrefix) << lines[0];
  EXPECT_EQ(Names(), GetParam().entries);
  // Damage alone does not disable the archive; what counts is whether an entry was kept before it.
  EXPECT_EQ(JfEnabled, !GetParam().entries.empty());
}

// The member "K" puts the directory at 9, so 9 is also the key for the cut name, and AddMember has
// to run before the key is taken. After the name's terminator the tail holds three of the offset's
// four bytes. The s suffix keeps the zero bytes, which a plain literal would lose.
std::string WithTruncatedEntry() {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("kept.dat", "K");
  std::string name = "cut.dat";
  JfEncodeName(name.data(), static_cast<uint8_t>(archive.DirectoryOffset() & 0xFF));
  archive.tail = name + "\0\x09\0\0"s;  // offset cut short
  return archive.Build();
}

// The result is 8 bytes long, so offset 9 lies one past its end and -8 lies before its start.
std::string WithDirectoryOffset(int32_t offset) {
  std::string bytes = "MOJF";
  jffixture::PutInt32(bytes, offset);
  return bytes;
}

// The cases break at successive points: no file, three of the four magic bytes, a wrong magic, two
// of the four offset bytes, an offset outside the file, and a cut entry. Only the last has a whole
// entry in front of the damage, so only it keeps one.
INSTANTIATE_TEST_SUITE_P(
    Archives, BrokenArchiveTest,
    ::testing::Values(
        BrokenArchive{"Missing", "<missing>", "ERROR - Cannot open JF-file 'data\\vexlin.jf'!", {}},
        BrokenArchive{"ShortMagic", "MOJ", "ERROR - Cannot read from JF-file 'data\\vexlin.jf'! - ", {}},
        BrokenArchive{"WrongMagic", "JFMO\x08\0\0\0"s, "ERROR - The JF-file 'data\\vexlin.jf' is an invalid file-type!",
                      {}},
        BrokenArchive{"ShortDirectoryOffset", "MOJF\x08\0"s, "ERROR - Cannot read from JF-file 'data\\vexlin.jf'! - ",
                      {}},
        BrokenArchive{"NegativeDirectoryOffset", WithDirectoryOffset(-8),
                      "ERROR - Cannot locate the JF-file 'data\\vexlin.jf' directory! - ", {}},
        BrokenArchive{"DirectoryOffsetPastTheEnd", WithDirectoryOffset(9),
                      "ERROR - Cannot locate the JF-file 'data\\vexlin.jf' directory! - ", {}},
        BrokenArchive{"TruncatedEntry", WithTruncatedEntry(), "ERROR - Cannot read from JF-file 'data\\vexlin.jf'! - ",
                      {"kept.dat"}}),
    [](const ::testing::TestParamInfo<BrokenArchive>& info) { return std::string(info.param.name); });

// The empty string after each message is the blank line made by the message's own line feed.
TEST_F(ArchiveTest, MessagesWithALineFeedKeepIt) {
  JfOpenArchive(kArchive);  // missing
  // Four bytes are a complete magic, so this fails on the file type and not on a short read.
  testsupport::WriteFile(Dir() / "data" / "other.jf", "XXXX");
  JfOpenArchive("data\\other.jf");
  EXPECT_EQ(LinesAfterBanner(), (std::vector<std::string>{"ERROR - Cannot open JF-file 'data\\vexlin.jf'!", "",
                                                          "ERROR - The JF-file 'data\\other.jf' is an invalid file-type!",
                                                          ""}));
}

// The window starts at 13: 8 header bytes plus the 5 bytes of skip.dat.
TEST_F(ArchiveTest, OpenLogsTheMemberAndItsWindow) {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("skip.dat", "12345");
  archive.AddMember("title.pcx", "TITLE!");
  Install(archive);
  JfOpenArchive(kArchive);
  const size_t mark = Mark();
  // Called directly, JfOpen hands over a bare stdio stream that the test has to close itself. Its
  // position counts from the start of the archive, unlike GameFileTell, which counts from the
  // start of the member.
  const JfMember member = JfOpen("title.pcx", "rb");
  ASSERT_NE(member.stream, nullptr);
  const std::string expected = "The joined file 'title.pcx' was opened... (fpos=13,fsize=6,fp=" +
                               std::to_string(fileno(member.stream)) + ")";
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{expected}));
  EXPECT_EQ(member.offset, 13);
  EXPECT_EQ(member.size, 6);
  EXPECT_EQ(std::ftell(member.stream), 13) << "the stream starts at the member's first byte";
  std::fclose(member.stream);
}

TEST_F(ArchiveTest, RefusedOpensLogWhy) {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("title.pcx", "T");
  // Reading the directory accepts the negative offset; it is refused only when the member is
  // opened and the seek fails.
  archive.AddEntry("nowhere.pcx", -5, 1);
  Install(archive);
  JfOpenArchive(kArchive);
  const struct {
    const char* name;
    const char* mode;
    const char* line;
  } cases[] = {
      {"title.pcx", "w", "Error in JfOpen - Bad open mode"},
      {"title.pcx", "r+", "Error in JfOpen - Bad open mode"},
      {"title.pcx", "rb+", "Error in JfOpen - Bad open mode"},
      {"absent.pcx", "rb", "Error in JfOpen - cannot find file"},
      {"nowhere.pcx", "rb", "Error in JfOpen - cannot seek to position"},
  };
  for (const auto& c : cases) {
    const size_t mark = Mark();
    EXPECT_EQ(JfOpen(c.name, c.mode).stream, nullptr) << c.name << " " << c.mode;
    EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{c.line})) << c.name << " " << c.mode;
  }
  // The accepted modes, against the refused ones above: plain reading, with or without a binary or
  // text letter.
  for (const char* mode : {"r", "rb", "rt"}) {
    const JfMember member = JfOpen("title.pcx", mode);
    EXPECT_NE(member.stream, nullptr) << mode;
    if (member.stream != nullptr) std::fclose(member.stream);
  }
}

// The directory stays in memory, but each JfOpen opens the archive file again by its path, so the
// entry is found and the open still fails.
TEST_F(ArchiveTest, ArchiveGoneAfterReadingCannotBeOpenedAgain) {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("title.pcx", "T");
  Install(archive);
  JfOpenArchive(kArchive);
  std::filesystem::remove(Dir() / "data" / "vexlin.jf");
  const size_t mark = Mark();
  EXPECT_EQ(JfOpen("title.pcx", "rb").stream, nullptr);
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Error in JfOpen - cannot open JF file"}));
}

// Directories add up in the order of opening, so the first match wins across archives too. For
// b.dat the entry's own path matters: its offset, 16, is only right in more.jf.
TEST_F(ArchiveTest, ASecondArchiveAppendsWithItsOwnPath) {
  jffixture::ArchiveBuilder first;
  first.AddMember("a.dat", "from the first");
  Install(first);
  jffixture::ArchiveBuilder second;
  second.AddMember("a.dat", "shadowed");
  second.AddMember("b.dat", "from the second");
  testsupport::WriteFile(Dir() / "data" / "more.jf", second.Build());
  JfOpenArchive(kArchive);
  JfOpenArchive("data\\more.jf");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.dat", "a.dat", "b.dat"}));
  EXPECT_EQ(ReadWhole("a.dat"), "from the first");
  EXPECT_EQ(ReadWhole("b.dat"), "from the second");
}

}  // namespace
