// SPDX-License-Identifier: GPL-2.0-or-later
// The archive tool, run as a program: pack, list and extract round trips, refused names, bad archives.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/game_file.h"
#include "unit/logged_fixture.h"
#include "unit/resources/archive_fixture.h"
#include "support/host_process.h"

namespace {

namespace fs = std::filesystem;

// Drives the packaged archive tool as a child process and checks its exit code, output text and
// the files it leaves in a scratch directory. Each test writes its inputs, calls Tool one or more
// times and reads the results back; one also opens the packed archive through the game's own
// reader. Archives the packer would refuse to write come from ArchiveBuilder or raw bytes. The bad
// ones are table rows that run through a single parameterised test.
struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

class JfToolTest : public LoggedTest {
 protected:
  // Runs the tool in the scratch directory with single-quoted arguments; -1 when it did not exit.
  ToolRun Tool(const std::vector<std::string>& arguments) const {
    // The macro is a string literal, so it joins its neighbours at compile time.
    std::string command = "'" OMBRIX_TOOLS_DIR "/jftool'";
    // The quotes keep a name such as 'two words.dat' one argument and let an empty argument
    // survive. An argument must not hold a single quote itself, as that would end the quoting.
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    // These names are relative, while the results are read back through Dir(), so the test process
    // must have the scratch directory as its working directory.
    command += " >tool.out 2>tool.err";
    const int status = std::system(command.c_str());
    // Both files are read into the result before they are removed below; system() has waited for
    // the tool, so its output is complete.
    ToolRun run{testsupport::ExitCodeOf(status), testsupport::ReadFile(Dir() / "tool.out"),
            testsupport::ReadFile(Dir() / "tool.err")};
    fs::remove(Dir() / "tool.out");
    fs::remove(Dir() / "tool.err");
    return run;
  }
};

// Nine bytes with NULs at both ends, a byte above 127 and the archive's own magic word in the
// middle. The explicit length matters: without it the string would stop at the leading NUL and be
// empty.
const std::string kBinary("\0\x01\xffMOJF\0\0", 9);

// The tool finds its files as the game finds plain files: a name in another case finds the file. The
// member keeps the name as given, and the archive itself is found the same way.
TEST_F(JfToolTest, FindsFilesNamedInAnotherCase) {
  testsupport::WriteFile(Dir() / "In" / "Title.PCX", kBinary);
  const ToolRun pack = Tool({"pack", "data/vexlin.jf", "in/title.pcx"});
  ASSERT_EQ(pack.exitCode, 0) << pack.err;
  const ToolRun list = Tool({"list", "DATA/VEXLIN.JF"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // Name, offset and size: the data starts at 8, right behind the magic word and the four-byte
  // directory offset, and kBinary is 9 bytes long.
  EXPECT_EQ(list.out, "title.pcx\t8\t9\n");
  EXPECT_NE(Tool({"pack", "data/other.jf", "in/missing.pcx"}).exitCode, 0);
  EXPECT_NE(Tool({"pack", "data/other.jf", "in"}).exitCode, 0) << "a directory is no file";
}

TEST_F(JfToolTest, PackListAndExtractGiveBackTheFiles) {
  testsupport::WriteFile(Dir() / "in" / "title.pcx", kBinary);
  testsupport::WriteFile(Dir() / "in" / "empty.dat", "");
  testsupport::WriteFile(Dir() / "in" / "two words.dat", "Field 1 2\n");
  const ToolRun pack = Tool({"pack", "data/vexlin.jf", "in/title.pcx", "in/empty.dat", "in/two words.dat"});
  ASSERT_EQ(pack.exitCode, 0) << pack.err;

  const ToolRun list = Tool({"list", "data/vexlin.jf"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // The offsets add up: 8 + 9 = 17 for the empty member, which takes no room, so the next one also
  // starts at 17 with its 10 bytes.
  EXPECT_EQ(list.out, "title.pcx\t8\t9\nempty.dat\t17\t0\ntwo words.dat\t17\t10\n");

  const ToolRun extract = Tool({"extract", "data/vexlin.jf", "-C", "out"});
  ASSERT_EQ(extract.exitCode, 0) << extract.err;
  for (const char* name : {"title.pcx", "empty.dat", "two words.dat"}) {
    EXPECT_EQ(testsupport::ReadFile(Dir() / "out" / name), testsupport::ReadFile(Dir() / "in" / name)) << name;
  }

  // A name after the directory limits the extraction to that member.
  const ToolRun one = Tool({"extract", "data/vexlin.jf", "-C", "some", "empty.dat"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  EXPECT_TRUE(fs::exists(Dir() / "some" / "empty.dat"));
  EXPECT_FALSE(fs::exists(Dir() / "some" / "title.pcx"));
}

// The tool and the game agree on the layout and the name key.
TEST_F(JfToolTest, TheGameReadsWhatThePackerWrites) {
  // The directory lands at 8 + 300 + 9 = 317, or 0x13D, so a reader that took one byte of the
  // offset would miss it.
  std::string big(300, 'x');  // moves the directory offset's low byte away from a small value
  testsupport::WriteFile(Dir() / "in" / "big.dat", big);
  testsupport::WriteFile(Dir() / "in" / "title.pcx", kBinary);
  ASSERT_EQ(Tool({"pack", "data/vexlin.jf", "in/big.dat", "in/title.pcx"}).exitCode, 0);
  JfOpenArchive("data\\vexlin.jf");
  ASSERT_TRUE(JfEnabled);
  // The plain file lies under "in", not here, so the open has to be served from the archive. As
  // the second member it starts at 308, which also tests the stored offset.
  GameFile file = GameFileOpen("title.pcx", "rb");
  ASSERT_NE(file, nullptr);
  char bytes[32];
  // The content holds NULs, so the string takes its length from the read's return value. Asking
  // for 32 bytes of a 9-byte member also checks that the read stops at the member's end.
  EXPECT_EQ(std::string(bytes, GameFileRead(bytes, 1, sizeof bytes, file)), kBinary);
  GameFileClose(file);
}

// The packer refuses duplicate names, so the archive is built by hand.
TEST_F(JfToolTest, ExtractTakesTheFirstOfTwoSameNames) {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("font.pcx", "first");
  archive.AddMember("font.pcx", "second");
  testsupport::WriteFile(Dir() / "twice.jf", archive.Build());
  const ToolRun run = Tool({"extract", "twice.jf", "-C", "out"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(testsupport::ReadFile(Dir() / "out" / "font.pcx"), "first");
}

TEST_F(JfToolTest, PackRefusesNamesTheGameCannotRead) {
  // With its terminating NUL a 99-byte name fills 100 bytes exactly, the longest that fits; 100 is
  // the first length refused.
  const std::string name99(99, 'n');
  const std::string name100(100, 'n');
  testsupport::WriteFile(Dir() / name99, "ok");
  testsupport::WriteFile(Dir() / name100, "too long");
  testsupport::WriteFile(Dir() / "sub" / "a.dat", "one");
  // Members are stored without their directory, so this file and sub/a.dat both become 'a.dat' and
  // collide.
  testsupport::WriteFile(Dir() / "other" / "a.dat", "two");
  EXPECT_EQ(Tool({"pack", "ok.jf", name99}).exitCode, 0);

  // The message needs only to occur somewhere in the error output. The second argument is the
  // archive's name, used below both to label a failure and to check that no such file exists.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } refusals[] = {
      {{"pack", "long.jf", name100}, "100 bytes or more"},
      {{"pack", "same.jf", "sub/a.dat", "other/a.dat"}, "two members named 'a.dat'"},
      {{"pack", "missing.jf", "absent.dat"}, "cannot read 'absent.dat'"},
      {{"pack", "dir.jf", "sub"}, "cannot read 'sub'"},
  };
  for (const auto& refusal : refusals) {
    const ToolRun run = Tool(refusal.arguments);
    EXPECT_EQ(run.exitCode, 1) << refusal.arguments[1];
    EXPECT_NE(run.err.find(refusal.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Dir() / refusal.arguments[1])) << "no archive is left behind";
  }
}

TEST_F(JfToolTest, ExtractRefusesNamesThatLeaveTheDirectory) {
  for (const std::string name : {"../escaped.dat", "sub/inner.dat", "..", ""}) {
    jffixture::ArchiveBuilder archive;
    // The good member comes first, so a tool that checked each name only as it reached it would
    // already have written this one.
    archive.AddMember("fine.dat", "fine");
    archive.AddMember(name, "escaped");
    testsupport::WriteFile(Dir() / "evil.jf", archive.Build());
    // Extracting two levels down keeps an escape inside the scratch directory: "../escaped.dat"
    // would land in out/, where the check below looks.
    const ToolRun run = Tool({"extract", "evil.jf", "-C", "out/deeper"});
    EXPECT_EQ(run.exitCode, 1) << "'" << name << "'";
    EXPECT_NE(run.err.find("refused"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Dir() / "out" / "escaped.dat"));
    EXPECT_FALSE(fs::exists(Dir() / "out" / "deeper" / "fine.dat")) << "nothing is extracted";
  }
}

struct BadArchive {
  // Becomes the test's name suffix, so it must be unique and made of letters and digits.
  const char* name;
  std::string bytes;
  std::string message;
};

// Inherits Tool and the scratch directory, and adds the table row as GetParam().
class JfToolBadArchiveTest : public JfToolTest, public ::testing::WithParamInterface<BadArchive> {};

TEST_P(JfToolBadArchiveTest, ListAndExtractFailWithAClearMessage) {
  testsupport::WriteFile(Dir() / "bad.jf", GetParam().bytes);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"list", "bad.jf"}, std::vector<std::string>{"extract", "bad.jf", "-C", "out"}}) {
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(run.exitCode, 1) << arguments[0];
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // Some rows have a sound member ahead of the damage, so this also shows that list prints
    // nothing until the whole directory has been checked.
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(Dir() / "out"));
}

// Gives the eight header bytes alone, so an offset of 9 is already past the end and 3 points into
// the header itself.
std::string Header(int32_t directoryOffset) {
  std::string bytes = "MOJF";
  jffixture::PutInt32(bytes, directoryOffset);
  return bytes;
}

// The entry's offset and size are free of the data actually stored, so they can claim a place the
// archive does not have.
std::string WithEntry(const std::string& name, int32_t offset, int32_t size) {
  jffixture::ArchiveBuilder archive;
  archive.AddData("data");
  archive.AddEntry(name, offset, size);
  return archive.Build();
}

// Puts a sound member before the raw tail, so the reader must get through one good entry before it
// meets the broken one.
std::string WithTail(const std::string& tail) {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("kept.dat", "K");
  archive.tail = tail;
  return archive.Build();
}

// Strings with NULs inside pass their length, or they would be cut short. NotAnArchive has a
// plausible offset of 8, leaving the magic word as its fault. CutEntry ends its name and then has
// just two bytes for the numbers. HugeMember's offset and size sum to 0xFFFFFFE0, which is -32 in
// signed 32-bit arithmetic, so a bounds check that added them in that width could let it through.
INSTANTIATE_TEST_SUITE_P(
    Archives, JfToolBadArchiveTest,
    ::testing::Values(BadArchive{"Empty", "", "too short"}, BadArchive{"NotAnArchive", std::string("JFMO\x08\0\0\0more", 12), "MOJF"},
                      BadArchive{"DirectoryPastTheEnd", Header(9), "directory offset 9"},
                      BadArchive{"DirectoryInTheHeader", Header(3), "directory offset 3"},
                      BadArchive{"NegativeDirectory", Header(-1), "directory offset -1"},
                      BadArchive{"NameWithoutEnd", WithTail(std::string(150, 'z')), "within 100 bytes"},
                      BadArchive{"DirectoryEndsInAName", WithTail("abc"), "ends inside a member name"},
                      BadArchive{"CutEntry", WithTail(std::string("x\0\1\0", 4)), "cut off"},
                      BadArchive{"MemberPastTheEnd", WithEntry("long.dat", 8, 5000), "outside the archive"},
                      BadArchive{"NegativeMemberOffset", WithEntry("neg.dat", -4, 1), "outside the archive"},
                      BadArchive{"NegativeMemberSize", WithEntry("neg.dat", 8, -1), "outside the archive"},
                      BadArchive{"HugeMember", WithEntry("huge.dat", 0x7FFFFFF0, 0x7FFFFFF0), "outside the archive"}),
    [](const ::testing::TestParamInfo<BadArchive>& info) { return std::string(info.param.name); });

// Separates the two failure codes: 1 when a well-formed command cannot be carried out, 2 when the
// command line itself is wrong.
TEST_F(JfToolTest, MissingArchiveAndUnknownMemberFail) {
  const ToolRun missing = Tool({"list", "absent.jf"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read 'absent.jf'"), std::string::npos) << missing.err;
  testsupport::WriteFile(Dir() / "in" / "a.dat", "A");
  ASSERT_EQ(Tool({"pack", "ok.jf", "in/a.dat"}).exitCode, 0);
  const ToolRun unknown = Tool({"extract", "ok.jf", "-C", "out", "b.dat"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("no member 'b.dat'"), std::string::npos) << unknown.err;
  // The directory is given without -C, which makes it a usage error even though the archive is
  // good.
  const ToolRun usage = Tool({"extract", "ok.jf", "out"});
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_NE(usage.err.find("usage:"), std::string::npos);
}

}  // namespace
