// SPDX-License-Identifier: GPL-2.0-or-later
// Level description files: the syntax as one table of cases, the parse's log, what a short or
// missing file leaves, and ShowLevel composing the level's screen.
#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "game/playfield.h"
#include "unit/graphics/draw_fixture.h"

namespace {

// The layout fields a case looks at.
struct Layout {
  // Zero stands for a key that the file never gave, because these tests parse into a freshly
  // started CDraw whose layout is still zero.
  int32_t fieldX = 0, fieldY = 0, camX = 0, camY = 0, scoreX = 0, scoreY = 0;
  int32_t theme = 0, fontNr = 0;
  std::string frame, background;  // "" for none
};

// A null file name becomes "", since a std::string must not be built from a null pointer; the
// expected layouts use "" for the same state.
Layout LayoutOf(const CDraw& draw) {
  Layout l;
  l.fieldX = draw.playfieldX;
  l.fieldY = draw.playfieldY;
  l.camX = draw.actionCamX;
  l.camY = draw.actionCamY;
  l.scoreX = draw.scoreX;
  l.scoreY = draw.scoreY;
  l.theme = draw.theme;
  l.fontNr = draw.fontNr;
  l.frame = draw.frameFile ? draw.frameFile : "";
  l.background = draw.backgroundFile ? draw.backgroundFile : "";
  return l;
}

// Comparing text instead of structs lets one EXPECT_EQ cover all ten fields and print both layouts
// readably when they differ. The CommaBetweenNumbers case, for example, starts with "Field 10,30
// ActionCam 0,0".
std::string Describe(const Layout& l) {
  return "Field " + std::to_string(l.fieldX) + "," + std::to_string(l.fieldY) + " ActionCam " + std::to_string(l.camX) +
         "," + std::to_string(l.camY) + " Score " + std::to_string(l.scoreX) + "," + std::to_string(l.scoreY) +
         " Theme " + std::to_string(l.theme) + " FontNr " + std::to_string(l.fontNr) + " Frame '" + l.frame +
         "' Background '" + l.background + "'";
}

// The text is the whole file. The lines must match completely and in order, so a word the parser
// skips has to leave no trace in the log.
struct SyntaxCase {
  const char* name;
  const char* text;
  Layout expected;
  std::vector<std::string> lines;  // the parse lines between the start and end markers
};

// Builds an expected layout from the few fields a case sets; the rest stay 0 or "". A key that
// matches none of the names below is dropped without an error, so a typo in a table row shows up
// only as a field that is unexpectedly 0.
Layout With(std::initializer_list<std::pair<const char*, int32_t>> numbers, const char* frame = "",
            const char* background = "") {
  Layout l;
  for (const auto& [key, value] : numbers) {
    if (!std::strcmp(key, "fieldX")) l.fieldX = value;
    if (!std::strcmp(key, "fieldY")) l.fieldY = value;
    if (!std::strcmp(key, "camX")) l.camX = value;
    if (!std::strcmp(key, "camY")) l.camY = value;
    if (!std::strcmp(key, "scoreX")) l.scoreX = value;
    if (!std::strcmp(key, "scoreY")) l.scoreY = value;
    if (!std::strcmp(key, "theme")) l.theme = value;
    if (!std::strcmp(key, "fontNr")) l.fontNr = value;
  }
  l.frame = frame;
  l.background = background;
  return l;
}

// The parser goes by whole words between white space. "10,20 30" is two words: the first reads as
// 10 and the second becomes y. An unknown word is skipped alone, so after "Scroe" the word Theme
// still counts as a key. Numbers stop at the first character that does not fit (12abc gives 12,
// abc gives 0) and are held to the 32-bit limits. In EndsWithoutEnd x is stored but nothing is
// logged, as the line needs both coordinates. The lowest value is written -2147483647 - 1 because
// 2147483648 does not fit a 32-bit int.
const SyntaxCase kSyntax[] = {
    {"AllKinds",
     "// level one //\nField 200 20\nActionCam 480 40\nScore 10 300\nTheme 2\nFontNr 1\nFrame f.pcx\n"
     "Background b.pcx\nend\n",
     With({{"fieldX", 200}, {"fieldY", 20}, {"camX", 480}, {"camY", 40}, {"scoreX", 10}, {"scoreY", 300},
           {"theme", 2}, {"fontNr", 1}},
          "f.pcx", "b.pcx"),
     {"Field (X,Y) : 200,20", "ActionCam (X,Y): 480,40", "Score (X,Y): 10,300", "Theme : 2", "Using font 1",
      "Using frame f.pcx", "Using background b.pcx"}},
    // "//" is taken as x (0) and the comment's first word as y; its closing "//" then opens a comment.
    {"CommentAfterField",
     "Field // 12 note // Theme 3 // Score 5 6 end\n",
     With({{"fieldX", 0}, {"fieldY", 12}, {"scoreX", 5}, {"scoreY", 6}}),
     {"Field (X,Y) : 0,12", "Score (X,Y): 5,6"}},
    {"EndAsFileName", "Frame end Theme 2 end\n", With({{"theme", 2}}, "end"), {"Using frame end", "Theme : 2"}},
    {"CommaBetweenNumbers", "Field 10,20 30 end\n", With({{"fieldX", 10}, {"fieldY", 30}}), {"Field (X,Y) : 10,30"}},
    {"MisspeltKey", "Feild 10 20 Theme 3 end\n", With({{"theme", 3}}), {"Theme : 3"}},
    {"ValueThatIsAKeyword", "Scroe Theme 4 end\n", With({{"theme", 4}}), {"Theme : 4"}},
    {"KeywordTwice", "Theme 1 Theme 3 end\n", With({{"theme", 3}}), {"Theme : 1", "Theme : 3"}},
    {"KeywordsAreCaseSensitive", "theme 5 THEME 6 end\n", With({}), {}},
    {"Numbers", "Field +7 -3 Score 12abc abc Theme 99999999999 FontNr -99999999999 end\n",
     With({{"fieldX", 7}, {"fieldY", -3}, {"scoreX", 12}, {"scoreY", 0}, {"theme", 2147483647},
           {"fontNr", -2147483647 - 1}}),
     {"Field (X,Y) : 7,-3", "Score (X,Y): 12,0", "Theme : 2147483647", "Using font -2147483648"}},
    {"NothingAfterEnd", "Theme 2 end Theme 3\n", With({{"theme", 2}}), {"Theme : 2"}},
    {"EndInsideAComment", "// end // Theme 2 end\n", With({{"theme", 2}}), {"Theme : 2"}},
    // The file ends before "end": the parse stops at once and keeps what it read.
    {"EndsWithoutEnd", "Theme 3 Field 5\n", With({{"theme", 3}, {"fieldX", 5}}), {"Theme : 3"}},
    {"EndsInsideAComment", "Theme 3 // Field 5 6\n", With({{"theme", 3}}), {"Theme : 3"}},
    {"EndsWhereANameShouldFollow", "FontNr 2 Frame\n", With({{"fontNr", 2}}), {"Using font 2"}},
    {"EmptyFile", "", With({}), {}},
};

class LevelSyntaxTest : public DrawTest, public testing::WithParamInterface<SyntaxCase> {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no case parses with a
    // display that did not start.
    ASSERT_TRUE(Start());
  }
};

TEST_P(LevelSyntaxTest, ParsesAsTheGameReadsIt) {
  const SyntaxCase& c = GetParam();
  testsupport::WriteFile(Dir() / "theme1.dat", std::string(c.text));
  draw->LevelParser("theme1.dat");
  EXPECT_EQ(Describe(LayoutOf(*draw)), Describe(c.expected));
  // The reader exists only during the parse and must be gone afterwards, also when the file stops
  // before its "end".
  EXPECT_EQ(draw->levelParser, nullptr);

  const std::vector<std::string> lines = LinesAfterBanner();
  const auto start = std::find(lines.begin(), lines.end(), "-----------------**** START OF LEVEL PARSING ****----------------");
  const auto end = std::find(lines.begin(), lines.end(), "-------------**** END OF LEVEL PARSING ****----------------");
  // Both ASSERTs guard the slice below: start + 1 on an end iterator would be undefined behaviour.
  ASSERT_NE(start, lines.end());
  ASSERT_NE(end, lines.end());
  // The slice leaves out both markers. For EmptyFile they are neighbours, so it is empty and
  // matches the empty list.
  EXPECT_EQ(std::vector<std::string>(start + 1, end), c.lines);
  std::string missing;
  // No case names a picture, yet both loads must be tried after the parse. Only the order of these
  // lines is checked, not whether the loads succeed, and the first one not found is put into
  // missing for the failure message.
  EXPECT_TRUE(testsupport::ContainsInOrder(
      std::vector<std::string>(end, lines.end()),
      {"Closing file..", "Now loading the filenames from parsing...", "Loading Static file...",
       "Loading NextPiece file..."},
      &missing))
      << missing;
}

INSTANTIATE_TEST_SUITE_P(Files, LevelSyntaxTest, testing::ValuesIn(kSyntax),
                         [](const auto& info) { return std::string(info.param.name); });

class LevelFileTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_TRUE(Start());
    // Grid is global and outlives a test, so blocks placed by an earlier one would otherwise be
    // drawn here.
    Grid = PlayfieldGrid{};
  }
};

// A missing file: the reader's line, the parse markers with nothing between, the pictures tried all
// the same (with the names of the previous level), and every field as it was.
TEST_F(LevelFileTest, MissingFileKeepsThePreviousLevel) {
  // Both pictures must exist on disk, because the second parse loads them again under the names
  // kept from this file and is expected to finish both.
  testsupport::WriteFile(Dir() / "theme1.dat", std::string("Theme 2 StaticFile s1.pcx NextPieceFile n1.pcx end\n"));
  WritePcx("s1.pcx", pcxwriter::Pattern(640, 360));
  WritePcx("n1.pcx", pcxwriter::Pattern(256, 116));
  draw->LevelParser("theme1.dat");
  // Makes sure the first level was taken over; without that, the later check for theme 2 would say
  // nothing about keeping it.
  ASSERT_EQ(draw->theme, 2);
  const size_t mark = Mark();
  draw->LevelParser("theme9.dat");
  EXPECT_EQ(draw->theme, 2);
  std::string missing;
  EXPECT_TRUE(testsupport::ContainsInOrder(
      LinesSince(mark),
      {"Trying to open file : theme9.dat", "Error opening file : theme9.dat",
       "-----------------**** START OF LEVEL PARSING ****----------------",
       "-------------**** END OF LEVEL PARSING ****----------------", "Closing file..",
       "Now loading the filenames from parsing...", "Loading Static file...", "Finished loading Static file..",
       "Loading NextPiece file...", "Finished loading NextPiece file.."},
      &missing))
      << missing;
}

// The second file gives only Field, so x goes from 1 to 3 while theme and frame stay. No a.pcx is
// written because parsing only stores the frame's name; the picture is read in ShowLevel.
TEST_F(LevelFileTest, LeftOutKeysKeepTheEarlierLevelsValues) {
  testsupport::WriteFile(Dir() / "theme1.dat", std::string("Theme 2 Frame a.pcx Field 1 2 end\n"));
  testsupport::WriteFile(Dir() / "theme2.dat", std::string("Field 3 4 end\n"));
  draw->LevelParser("theme1.dat");
  draw->LevelParser("theme2.dat");
  EXPECT_EQ(draw->theme, 2);
  EXPECT_STREQ(draw->frameFile, "a.pcx");
  EXPECT_EQ(draw->playfieldX, 3);
}

// A picture that fails to load leaves the previous level's in its surface.
TEST_F(LevelFileTest, FailingPictureKeepsThePreviousOne) {
  const pcxwriter::Image first = pcxwriter::Pattern(640, 360, 3, 1);
  WritePcx("static1.pcx", first);
  testsupport::WriteFile(Dir() / "theme1.dat", std::string("StaticFile static1.pcx end\n"));
  testsupport::WriteFile(Dir() / "theme2.dat", std::string("StaticFile static2.pcx end\n"));
  draw->LevelParser("theme1.dat");
  draw->LevelParser("theme2.dat");
  // Neither file names a next-piece picture, and that load is tried after the static one, so its
  // failure is the last line even though static2.pcx is missing too.
  EXPECT_EQ(LinesAfterBanner().back(), "Error loading pcx file with nextpiece..");
  EXPECT_EQ(Px(kStatic, 100, 100), ImageValue(first, 100, 100));
}

// Prepares a complete level: a patterned background, a mostly see-through frame, one block in the
// grid and a parsed level file. Tests only have to call ShowLevel, or spoil something first.
class ShowLevelTest : public LevelFileTest {
 protected:
  void SetUp() override {
    LevelFileTest::SetUp();
    background_ = pcxwriter::Pattern(640, 480, 3, 3);
    frame_ = pcxwriter::Filled(640, 480, 0, 0, 0);  // see-through but for a border and its top-left key
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        // Index + 1 is the green sample. The border is columns 0 to 9 and rows 471 to 479; row 470
        // still belongs to the see-through part.
        if (x < 10 || y > 470) frame_.samples[(static_cast<size_t>(y) * 640 + x) * 3 + 1] = 200;
      }
    }
    // The loop has just made pixel (0, 0) green as part of the border. It has to be black again
    // because it supplies the key colour: left green, the border would vanish and the black middle
    // would cover the background.
    frame_.samples[0] = frame_.samples[1] = frame_.samples[2] = 0;
    WritePcx("back1.pcx", background_);
    WritePcx("frame1.pcx", frame_);
    testsupport::WriteFile(Dir() / "theme1.dat",
                           std::string("Field 200 20 Theme 1 Background back1.pcx Frame frame1.pcx end\n"));
    // One settled block at grid column 5, row 20. Its look comes from colour and value, and the
    // tile surface is painted below so that the tile has pixels to recognise.
    Grid.occupancy[GridIndex(5, 20)] = 1;
    Grid.colour[GridIndex(5, 20)] = 2;
    Grid.value[GridIndex(5, 20)] = 1;
    Paint(kBlock, 4);
    draw->LevelParser("theme1.dat");
  }
  // The expected pixel of the level without blocks: the frame's green where the border is opaque,
  // the background elsewhere. 200u << 8 is green 200 in a 32-bit pixel, with red and blue 0.
  uint32_t Composed(int x, int y) const {
    const bool border = (x < 10 || y > 470) && (x != 0 || y != 0);  // (0, 0) is the frame's key
    return border ? 200u << 8 : ImageValue(background_, x, y);
  }
  pcxwriter::Image background_, frame_;
};

TEST_F(ShowLevelTest, ComposesBackgroundFrameAndPlayfield) {
  const size_t mark = Mark();
  ASSERT_EQ(draw->ShowLevel(), 1);
  // Steps of 3 from 0 reach the key pixel (0, 0), the left border, and the bottom border at rows
  // 471, 474 and 477.
  for (int y = 0; y < 480; y += 3) {
    for (int x = 0; x < 640; x += 3) {
      ASSERT_EQ(Px(kSecondary, x, y), Composed(x, y)) << "clean picture at (" << x << ", " << y << ")";
    }
  }
  // Cells are 21 pixels apart: field column 2 starts at 2 * 21 = 42 and row 20 at 20 * 21 = 420,
  // and 5 more pixels lead well inside the tile, to (247, 445). In the block surface tiles are 22
  // apart and start at pixel 1, hence 22 + 1 = 23 across and 2 * 22 + 1 = 45 down.
  EXPECT_EQ(Px(kBackBuffer, 200 + 42 + 5, 20 + 420 + 5), Px(kBlock, 23 + 5, 45 + 5));  // column 5 = field column 2
  // The cell to the left is empty, so the back buffer shows the clean level there.
  EXPECT_EQ(Px(kBackBuffer, 200 + 21 + 5, 20 + 420 + 5), Composed(226, 445));
  // The block is added to the back buffer only, while the secondary surface keeps the picture
  // without blocks; the finished back buffer is then what the screen shows.
  EXPECT_EQ(Snapshot(kPrimary), Snapshot(kBackBuffer));
  std::string missing;
  EXPECT_TRUE(testsupport::ContainsInOrder(LinesSince(mark),
                                           {"Loading new level..", "Started decoding pcx file : back1.pcx",
                                            "Finished decoding pcx file : back1.pcx",
                                            "Started decoding pcx file : frame1.pcx",
                                            "Finished decoding pcx file : frame1.pcx", "level loaded"},
                                           &missing))
      << missing;
}

struct MissingPicture {
  const char* name;
  const char* removed;
};

// The inherited SetUp has already written the pictures and parsed the level, so a test can remove
// one file and ShowLevel still asks for it by name.
class ShowLevelFailureTest : public ShowLevelTest, public testing::WithParamInterface<MissingPicture> {};

// The screen keeps the previous level; after a failed frame the back buffer holds the new background.
TEST_P(ShowLevelFailureTest, MissingPictureFailsWithTheGameFileMessage) {
  std::filesystem::remove(Dir() / GetParam().removed);
  // Two different patterns, so that neither surface can pass for the other, or for a blank one, if
  // something is copied or cleared.
  Paint(kPrimary, 6);
  Paint(kBackBuffer, 7);
  const std::vector<uint32_t> screen = Snapshot(kPrimary), backBuffer = Snapshot(kBackBuffer);
  EXPECT_EQ(draw->ShowLevel(), 0);
  EXPECT_STREQ(ErrorText, "Could not find game file. Game installation is corrupted.\nPlease reinstall game.");
  EXPECT_EQ(LinesAfterBanner().back(), "Error loading pcx in method ShowLevel.:");
  EXPECT_EQ(Snapshot(kPrimary), screen);
  // The background is read before the frame, so how far ShowLevel got depends on which file is
  // gone. Pixel (300, 300) lies outside the frame's border, where the background is what counts.
  if (std::string(GetParam().removed) == "frame1.pcx") {
    EXPECT_EQ(Px(kBackBuffer, 300, 300), ImageValue(background_, 300, 300));
  } else {
    // With the background missing, ShowLevel fails at its first picture, before the back buffer
    // has been written.
    EXPECT_EQ(Snapshot(kBackBuffer), backBuffer);
  }
}

// Each row pairs a test name with the file to delete; the names must match those SetUp writes, or
// nothing is removed and ShowLevel succeeds.
INSTANTIATE_TEST_SUITE_P(Pictures, ShowLevelFailureTest,
                         testing::Values(MissingPicture{"Background", "back1.pcx"}, MissingPicture{"Frame", "frame1.pcx"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
