// SPDX-License-Identifier: GPL-2.0-or-later
// The token reader: separators, long tokens, a last token cut off by the file end, a missing file.
#include "resources/token_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/logged_fixture.h"
#include "unit/resources/archive_fixture.h"

namespace {

// Every token until the reader reports the end.
std::vector<std::string> AllTokens(TokenReader& reader) {
  std::vector<std::string> tokens;
  while (char* token = reader.NextToken()) {
    tokens.emplace_back(token);
    delete[] token;
  }
  return tokens;
}

struct TokenCase {
  const char* name;
  std::string file;
  std::vector<std::string> tokens;
};

class TokenReaderTest : public LoggedTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(TokenReaderTest, SplitsTheFile) {
  testsupport::WriteFile(Dir() / "theme1.dat", GetParam().file);
  TokenReader reader("theme1.dat");
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(AllTokens(reader), GetParam().tokens);
  EXPECT_EQ(reader.NextToken(), nullptr) << "the end stays the end";
}

const std::string kLong(45, 'q');  // past the first buffer and its first doubling

const TokenCase kCases[] = {
    {"KeywordAndTwoNumbers", "Field 12 34\n", {"Field", "12", "34"}},
    {"LastTokenWithoutSeparatorIsLost", "Field 12 34", {"Field", "12"}},
    {"CarriageReturnLineFeed", "Field\r\n12\r\n34\r\n", {"Field", "12", "34"}},
    {"RunsOfEverySeparator", " \t\r\n Field\t\t12 \r\n\n34 \t", {"Field", "12", "34"}},
    {"TwentyByteToken", std::string(20, 'a') + "\n", {std::string(20, 'a')}},
    {"LongTokensAreWhole", kLong + " " + std::string(19, 'b') + " " + kLong + "\n",
     {kLong, std::string(19, 'b'), kLong}},
    {"OtherBytesBelongToTheToken", "//x \"a b\" \x01\xff\n", {"//x", "\"a", "b\"", "\x01\xff"}},
    {"EmptyFile", "", {}},
    {"OnlySeparators", " \r\n\t\n", {}},
};

INSTANTIATE_TEST_SUITE_P(Files, TokenReaderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

using TokenReaderFile = LoggedTest;

TEST_F(TokenReaderFile, MissingFileIsNotOpenAndEndsAtOnce) {
  const size_t mark = Mark();
  {
    TokenReader reader("theme9.dat");
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.NextToken(), nullptr);
  }
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{"Trying to open file : theme9.dat", "Entered JFOPen...", "JF not enabled..",
                                      "Could not find file in datafile.. using normal open",
                                      "Error opening file : theme9.dat", "Closing file.."}));
}

// A member's last token runs into the next member's line break: the reader must stop at the member's
// end, so the token is cut off there and lost, as at the end of a plain file.
TEST_F(TokenReaderFile, ReadsAMemberOnlyToItsEnd) {
  jffixture::ArchiveBuilder archive;
  archive.AddMember("theme1.dat", "Field 12 34");
  archive.AddMember("theme2.dat", "\nLeaked 1\n");
  testsupport::WriteFile(Dir() / "data" / "vexlin.jf", archive.Build());
  JfOpenArchive("data\\vexlin.jf");
  ASSERT_TRUE(JfEnabled);
  TokenReader reader("theme1.dat");
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(AllTokens(reader), (std::vector<std::string>{"Field", "12"}));
}

}  // namespace
