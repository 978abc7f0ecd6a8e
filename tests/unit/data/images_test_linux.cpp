// SPDX-License-Identifier: GPL-2.0-or-later
// The generated pictures, level files and settings: every picture decodes alike with the game's own
// decoder (from plain files and from the shipped archive) and with SDL2_image, fits its surface and
// keeps the see-through pixels where the game takes its keys; the level files place every part on the
// screen without overlaps and the game-over picture on the well; the words on the screens agree with
// each other and with the game; the archive holds them all; and the generator gives the same bytes each run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/globals.h"
#include "common/player_settings.h"
#include "datagen/images/screen_words.h"
#include "game/playfield.h"
#include "resources/archive.h"
#include "resources/pcx.h"
#include "common/player_settings.h"
#include "resources/settings.h"
#include "resources/token_reader.h"
#include "support/test_support.h"

#ifdef OMBRIX_HAVE_SDL2_IMAGE
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kThemes = 3;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // True when every pixel of the rectangle has colour `c`.
  bool AllOf(int x, int y, int w, int h, Rgb c) const {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (!(At(i, j) == c)) return false;
    return true;
  }
  int Count(int x, int y, int w, int h, Rgb c) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += At(i, j) == c ? 1 : 0;
    return n;
  }
};

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// The generator's output, made once per test program in a folder of its own and removed at exit.
class Generated {
 public:
  static const fs::path& Dir(int run = 0) {
    static Generated generated;
    return generated.Make(run);
  }

 private:
  ~Generated() {
    std::error_code ignored;
    for (const fs::path& d : dirs_) fs::remove_all(d, ignored);
  }
  const fs::path& Make(int run) {
    while (int(dirs_.size()) <= run) {
      const fs::path d = fs::temp_directory_path() / ("ombrix-images-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(dirs_.size()));
      fs::remove_all(d);
      const std::string command = std::string(OMBRIX_TOOLS_DIR) + "/datagen_images " + d.string();
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
      dirs_.push_back(d);
    }
    return dirs_[run];
  }
  std::vector<fs::path> dirs_;
};

int Word(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

// Decodes with the game's DecodePcx into a surface of the given size, 3 bytes to a pixel, and
// returns the image's own part of it; `untouched` tells whether every byte outside it kept its fill.
Picture DecodeWithGame(const std::string& name, int surfaceW, int surfaceH, int imageW, int imageH,
                       bool* decoded, bool* untouched) {
  constexpr uint8_t kFill = 0xA5;
  const int pitch = surfaceW * 3 + 4;
  std::vector<uint8_t> surface(static_cast<size_t>(pitch) * surfaceH, kFill);
  *decoded = DecodePcx(name.c_str(), 0, 0, surface.data(), pitch, 3, surfaceW, surfaceH);
  Picture p;
  p.width = std::min(imageW, surfaceW);
  p.height = std::min(imageH, surfaceH);
  *untouched = true;
  for (int y = 0; y < surfaceH; ++y)
    for (int x = 0; x < pitch; ++x) {
      const uint8_t* px = &surface[static_cast<size_t>(y) * pitch + x];
      if ((x >= p.width * 3 || y >= p.height) && *px != kFill) *untouched = false;
    }
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = &surface[static_cast<size_t>(y) * pitch + x * 3];
      p.pixels.push_back({px[2], px[1], px[0]});
    }
  return p;
}

// Every picture the game loads and the surface it goes to.
struct PictureCase {
  std::string name;
  int surfaceW, surfaceH;  // the most the picture may be
  int minW, minH;          // the part the game copies from it, which it must cover
};

std::vector<PictureCase> PictureCases() {
  std::vector<PictureCase> cases = {
      {"font.pcx", 162, 82, 161, 61},      {"blocks.pcx", 112, 400, 110, 396}, {"weapons.pcx", 135, 70, 22, 66},
      {"curser01.pcx", 17, 17, 17, 17},    {"title.pcx", 640, 480, 640, 480},  {"menu02.pcx", 640, 480, 526, 210},
      {"help.pcx", 640, 480, 640, 480},    {"credits.pcx", 640, 480, 640, 480}, {"theme1a.pcx", 640, 480, 640, 480},
      {"alert.pcx", 640, 480, 450, 332},   {"frame1.pcx", 640, 480, 640, 480},
      {"scores.pcx", 640, 480, 640, 480},  {"scorechr.pcx", 640, 480, 400, 76},
      {"options.pcx", 640, 480, 640, 480},
  };
  for (int t = 1; t <= kThemes; ++t) {
    const std::string n = "theme" + std::to_string(t);
    cases.push_back({n + "bg.pcx", 640, 480, 640, 480});
    cases.push_back({n + "fr.pcx", 640, 480, 640, 480});
    cases.push_back({n + "st.pcx", 640, 360, 639, 360});
    cases.push_back({n + "np.pcx", 256, 116, 256, 116});
    cases.push_back({n + "go.pcx", 640, 480, 140, 43});
  }
  return cases;
}

// Reads a picture from the generated folder with the game's decoder (failing the test on a fault).
Picture Load(const std::string& name) {
  const fs::path path = Generated::Dir() / name;
  const std::string bytes = testsupport::ReadFile(path);
  if (bytes.size() < 128) {
    ADD_FAILURE() << name << " is missing or shorter than its header";
    return {};
  }
  const int w = Word(bytes, 8) - Word(bytes, 4) + 1, h = Word(bytes, 10) - Word(bytes, 6) + 1;
  bool decoded = false, untouched = false;
  Picture p = DecodeWithGame(path.string(), w, h, w, h, &decoded, &untouched);
  EXPECT_TRUE(decoded) << name;
  return p;
}

const Rgb kKey{255, 0, 255};

class PictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, FitsItsSurfaceAndDecodesAlikeWithTheGameAndAPeer) {
  const PictureCase& c = GetParam();
  const fs::path path = Generated::Dir() / c.name;
  const std::string bytes = testsupport::ReadFile(path);
  ASSERT_GE(bytes.size(), 128u) << c.name;
  EXPECT_EQ(bytes[0], 0x0A);
  EXPECT_EQ(bytes[65], 3) << "three planes";
  const int w = Word(bytes, 8) - Word(bytes, 4) + 1, h = Word(bytes, 10) - Word(bytes, 6) + 1;
  EXPECT_EQ(Word(bytes, 66) % 2, 0) << "even bytes per line";
  EXPECT_GE(Word(bytes, 66), w);
  EXPECT_LE(w, c.surfaceW) << c.name << " is wider than its surface";
  EXPECT_LE(h, c.surfaceH) << c.name << " is taller than its surface";
  EXPECT_GE(w, c.minW) << c.name << " does not cover what the game copies from it";
  EXPECT_GE(h, c.minH) << c.name << " does not cover what the game copies from it";

  bool decoded = false, untouched = false;
  const Picture game = DecodeWithGame(path.string(), c.surfaceW, c.surfaceH, w, h, &decoded, &untouched);
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(untouched) << "the decoder wrote outside the picture";
#ifdef OMBRIX_HAVE_SDL2_IMAGE
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgb, nullptr);
  ASSERT_EQ(rgb->w, w);
  ASSERT_EQ(rgb->h, h);
  int differing = 0;
  for (int y = 0; y < game.height; ++y)
    for (int x = 0; x < game.width; ++x) {
      const uint8_t* px = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
      if (!(game.At(x, y) == Rgb{px[0], px[1], px[2]})) ++differing;
    }
  SDL_FreeSurface(rgb);
  EXPECT_EQ(differing, 0) << "pixels where SDL2_image reads " << c.name << " otherwise";
#endif
}

TEST_P(PictureTest, RunsStopAtEachLineEndAndHighBytesAreNeverBare) {
  // Read by the format's strict rules: a run never reaches past the end of its plane's scan line,
  // a byte of 0xC0 or more comes only after a count, and the data ends where the last line does.
  const std::string bytes = testsupport::ReadFile(Generated::Dir() / GetParam().name);
  ASSERT_GE(bytes.size(), 128u);
  const int height = Word(bytes, 10) - Word(bytes, 6) + 1;
  const int line = Word(bytes, 66);
  const int planes = static_cast<uint8_t>(bytes[65]);
  size_t at = 128;
  for (int l = 0; l < height * planes; ++l) {
    int filled = 0;
    while (filled < line) {
      ASSERT_LT(at, bytes.size()) << "the data ends inside line " << l;
      const uint8_t b = static_cast<uint8_t>(bytes[at++]);
      int count = 1;
      if (b >= 0xC0) {
        count = b & 0x3F;
        ASSERT_LT(at, bytes.size());
        ++at;
        ASSERT_GT(count, 0) << "an empty run at byte " << at - 2;
      }
      filled += count;
      ASSERT_LE(filled, line) << "a run crosses the end of line " << l << " at byte " << at;
    }
  }
  EXPECT_EQ(at, bytes.size()) << "bytes after the last line";
}

TEST_P(PictureTest, ReadsTheSameFromTheShippedArchive) {
  const PictureCase& c = GetParam();
  const fs::path archive = fs::path(OMBRIX_GAME_DIR) / "data" / "vexlin.jf";
  ASSERT_TRUE(fs::exists(archive)) << "the build installs " << archive;
  const Picture plain = Load(c.name);
  JfResetArchive();
  JfOpenArchive(archive.string().c_str());
  ASSERT_TRUE(JfEnabled);
  bool decoded = false, untouched = false;
  const Picture packed = DecodeWithGame(c.name, plain.width, plain.height, plain.width, plain.height, &decoded, &untouched);
  JfResetArchive();
  ASSERT_TRUE(decoded) << c.name << " is not in the archive";
  EXPECT_TRUE(packed.pixels == plain.pixels) << "the archive holds another " << c.name << " than the generator makes";
}

INSTANTIATE_TEST_SUITE_P(EveryPicture, PictureTest, testing::ValuesIn(PictureCases()),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                           std::string n = info.param.name.substr(0, info.param.name.find('.'));
                           std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                           return n;
                         });

TEST(GeneratedPictures, KeyedPicturesKeepTheirSeeThroughColourWhereTheGameTakesIt) {
  // The game takes each key from one pixel; that pixel must be the see-through colour, or the
  // picture's own colour of that pixel would vanish everywhere.
  const struct {
    const char* name;
    int x, y;
  } keyed[] = {{"weapons.pcx", 1, 1}, {"curser01.pcx", 0, 0}, {"menu02.pcx", 263, 0}, {"frame1.pcx", 0, 0},
               {"theme1fr.pcx", 0, 0}, {"theme2fr.pcx", 0, 0}, {"theme3fr.pcx", 0, 0}, {"theme1st.pcx", 0, 0},
               {"theme2st.pcx", 0, 0}, {"theme3st.pcx", 0, 0}, {"theme1np.pcx", 0, 0}, {"theme2np.pcx", 0, 0},
               {"theme3np.pcx", 0, 0}, {"theme1go.pcx", 0, 0}, {"theme2go.pcx", 0, 0}, {"theme3go.pcx", 0, 0}};
  for (const auto& k : keyed) {
    const Picture p = Load(k.name);
    ASSERT_GT(p.width, k.x);
    EXPECT_EQ(p.At(k.x, k.y), kKey) << k.name;
    EXPECT_LT(p.Count(0, 0, p.width, p.height, kKey), p.width * p.height) << k.name << " shows nothing";
  }
}

TEST(GeneratedPictures, BombPiecesAreSolidOnSeeThroughTiles) {
  const Picture p = Load("weapons.pcx");
  for (int t = 0; t < kThemes; ++t) {
    const int y = 22 * t + 1;
    EXPECT_EQ(p.At(1, y), kKey) << "theme " << t + 1 << ": the tile's own corner";
    EXPECT_TRUE(p.Count(8, y + 8, 7, 7, kKey) == 0) << "theme " << t + 1 << ": the bomb's body";
  }
}

TEST(GeneratedPictures, BlockTilesDifferByColourVariantAndTheme) {
  const Picture p = Load("blocks.pcx");
  auto tile = [&](int k, int m) {
    std::vector<Rgb> px;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 21; ++x) px.push_back(p.At(22 * k + 1 + x, 22 * m + 1 + y));
    return px;
  };
  std::vector<std::vector<Rgb>> seen;
  for (int m = 0; m < 5; ++m)
    for (int k = 0; k < 5; ++k) seen.push_back(tile(k, m));
  for (int theme = 0; theme < kThemes; ++theme) seen.push_back(tile(0, 15 + theme));
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j) EXPECT_FALSE(seen[i] == seen[j]) << "tiles " << i << " and " << j;
}

TEST(GeneratedPictures, DigitsOfEveryFontRowDiffer) {
  const Picture p = Load("font.pcx");
  for (int f = 0; f < kThemes; ++f) {
    std::set<std::vector<uint8_t>> digits;
    for (int d = 0; d < 10; ++d) {
      std::vector<uint8_t> px;
      for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 15; ++x) {
          const Rgb c = p.At(16 * d + 1 + x, 20 * f + 1 + y);
          px.insert(px.end(), {c.r, c.g, c.b});
        }
      digits.insert(px);
    }
    EXPECT_EQ(digits.size(), 10u) << "font row " << f;
  }
}

TEST(GeneratedPictures, StaticNoiseNeverUsesTheKeyAndTheShutterOpensStepByStep) {
  for (int t = 1; t <= kThemes; ++t) {
    const Picture p = Load("theme" + std::to_string(t) + "st.pcx");
    for (int f = 0; f < 4; ++f)
      EXPECT_EQ(p.Count(128 * f, 0, 127, 120, kKey), f == 0 ? 1 : 0) << "theme " << t << " noise frame " << f;
    int previous = -1;
    for (int n = 0; n < 10; ++n) {
      const int open = p.Count(128 * (n % 5), 120 * (1 + n / 5), 127, 120, kKey);
      EXPECT_GT(open, previous) << "theme " << t << " shutter frame " << n;
      previous = open;
      if (n == 0) {
        EXPECT_EQ(open, 0) << "theme " << t << ": the first frame is shut";
      }
      if (n == 9) {
        EXPECT_EQ(open, 127 * 120) << "theme " << t << ": the last frame is open";
      }
    }
  }
}

TEST(GeneratedPictures, NextPieceTilesCoverEachOtherWhole) {
  // The box is never cleared: a tile lays itself over the previous one, so every tile must be
  // see-through in the same places, or parts of the previous piece stay on the screen.
  for (int t = 1; t <= kThemes; ++t) {
    const Picture p = Load("theme" + std::to_string(t) + "np.pcx");
    auto keyMask = [&](int n) {
      std::vector<bool> m;
      for (int y = 0; y < 58; ++y)
        for (int x = 0; x < 64; ++x) m.push_back(p.At(64 * (n % 4) + x, 58 * (n / 4) + y) == kKey);
      return m;
    };
    for (int n = 1; n < 8; ++n) EXPECT_TRUE(keyMask(n) == keyMask(0)) << "theme " << t << " tile " << n;
    EXPECT_LT(p.Count(0, 0, 64, 58, kKey), 16) << "theme " << t;
  }
}

TEST(GeneratedPictures, MenuStripKeepsEachLookWithinTheRedrawnPart) {
  const Picture p = Load("menu02.pcx");
  // Past the redrawn 136 columns the items are see-through in both looks, so the two looks agree
  // wherever the menu draws them.
  EXPECT_TRUE(p.AllOf(136, 0, 127, 175, kKey));
  EXPECT_TRUE(p.AllOf(263 + 136, 0, 127, 175, kKey));
  for (int i = 0; i < 5; ++i) {
    int differing = 0;
    for (int y = 35 * i; y < 35 * i + 35; ++y)
      for (int x = 0; x < 136; ++x) differing += p.At(x, y) == p.At(263 + x, y) ? 0 : 1;
    EXPECT_GT(differing, 136 * 35 / 2) << "item " << i << " looks the same highlighted";
  }
  // The two style texts are drawn over each other with no clearing between: they must be opaque in
  // the same places.
  for (int y = 175; y < 210; ++y)
    for (int x = 0; x < 85; ++x) ASSERT_EQ(p.At(x, y) == kKey, p.At(263 + x, y) == kKey) << x << "," << y;
  EXPECT_LT(p.Count(0, 175, 85, 35, kKey), 85 * 35 / 4);
}

TEST(GeneratedPictures, TitleLeavesTheMenuAreaCalm) {
  const Picture p = Load("title.pcx");
  long total = 0, count = 0;
  for (int y = 225; y < 440; ++y)
    for (int x = 252; x < 514; ++x) {
      const Rgb a = p.At(x, y), b = p.At(x + 1, y);
      total += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      ++count;
    }
  EXPECT_LT(double(total) / double(count), 6.0) << "busy pixels behind the menu items";
}

// A level description read with the game's own token reader: keyword, values, comments skipped.
struct LevelFile {
  std::map<std::string, std::vector<std::string>> values;
  bool ended = false;
};

LevelFile ReadLevel(const fs::path& path) {
  static const std::map<std::string, int> kArity = {
      {"Field", 2}, {"ActionCam", 2}, {"Score", 2}, {"Level", 2}, {"Rows", 2}, {"NextPiece", 2}, {"Theme", 1},
      {"FontNr", 1}, {"Frame", 1}, {"Background", 1}, {"NextPieceFile", 1}, {"StaticFile", 1}, {"GameOverFile", 1}};
  LevelFile level;
  TokenReader reader(path.string().c_str());
  auto next = [&]() {
    char* t = reader.NextToken();
    std::string s = t ? t : "";
    delete[] t;
    return s;
  };
  for (std::string token = next(); !token.empty(); token = next()) {
    if (token == "end") {
      level.ended = true;
      break;
    }
    if (token == "//") {
      while (!(token = next()).empty() && token != "//") {
      }
      continue;
    }
    const auto arity = kArity.find(token);
    if (arity == kArity.end()) continue;
    std::vector<std::string>& v = level.values[token];
    v.clear();
    for (int i = 0; i < arity->second; ++i) v.push_back(next());
  }
  return level;
}

struct Box {
  const char* what;
  int x, y, w, h;
};

// Where the game lays its 140 x 43 game-over picture: at the screen's centre, whatever the screen's
// size, while a level file places the panels in pixels from the top-left corner.
Box GameOverBox(int screenW, int screenH) { return {"game over", screenW / 2 - 70, screenH / 2 - 22, 140, 43}; }

bool Inside(const Box& inner, const Box& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool Apart(const Box& a, const Box& b) {
  return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

// How far a piece's copies reach left of the field and right of its left edge, in pixels: the box's
// empty columns may stand over the walls (the field's first and last cells stay reachable by every
// piece), and a move's copy takes in the column left behind.
struct PieceReach {
  int left = 0, right = 0;
};

PieceReach ReachOfEveryPiece() {
  PieceReach reach;
  for (int piece = 0; piece < kPieceCount; ++piece)
    for (int rotation = 0; rotation < 4; ++rotation) {
      int first = 4, last = -1;
      for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
          if (PieceBlock(piece, rotation, column, row)) {
            first = std::min(first, column);
            last = std::max(last, column);
          }
      if (last < 0) continue;
      // Leftmost: the first filled column on the field's first column; the copy starts at the box.
      reach.left = std::max(reach.left, first * kCellSize);
      // Rightmost: the last filled column on the field's last column; the box ends 4 cells on.
      const int boxX = (kFieldColumns - 1 - last) * kCellSize;
      reach.right = std::max(reach.right, boxX + 4 * kCellSize);
    }
  return reach;
}

TEST(GeneratedLevels, EachThemePlacesEveryPartOnTheScreenWithoutOverlaps) {
  std::set<std::string> pictures;
  for (int t = 1; t <= kThemes; ++t) {
    SCOPED_TRACE("theme" + std::to_string(t) + ".dat");
    const fs::path path = Generated::Dir() / ("theme" + std::to_string(t) + ".dat");
    const std::string text = testsupport::ReadFile(path);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last token needs a line end after it";
    const LevelFile level = ReadLevel(path);
    EXPECT_TRUE(level.ended);
    ASSERT_EQ(level.values.size(), 13u) << "every key once";
    auto number = [&](const char* key, int i) { return std::atoi(level.values.at(key)[i].c_str()); };
    EXPECT_EQ(number("Theme", 0), t);
    const int font = number("FontNr", 0);
    EXPECT_GE(font, 0);
    EXPECT_LE(20 * font + 20, 82) << "the font row lies within the font surface";
    const Box boxes[] = {
        {"Field", number("Field", 0), number("Field", 1), 210, 441},
        {"ActionCam", number("ActionCam", 0), number("ActionCam", 1), 128, 120},
        {"Score", number("Score", 0), number("Score", 1), 150, 19},
        {"Level", number("Level", 0), number("Level", 1), 30, 19},
        {"Rows", number("Rows", 0), number("Rows", 1), 75, 19},
        {"NextPiece", number("NextPiece", 0), number("NextPiece", 1), 64, 58},
    };
    for (const Box& b : boxes) {
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= kScreenW && b.y + b.h < kScreenH) << b.what << " off the screen";
    }
    // A piece's box may stand over the walls beside the field, and the copies that show a move
    // cover the box and the column it left: they are only clipped at the top and bottom, so the
    // whole reach must lie on the screen or the move is never shown.
    const PieceReach reach = ReachOfEveryPiece();
    const int fieldX = number("Field", 0);
    EXPECT_GE(fieldX - reach.left, 0) << "a piece at the left wall is copied off the screen";
    EXPECT_LE(fieldX + reach.right, kScreenW) << "a piece at the right wall is copied off the screen";
    for (const Box& a : boxes)
      for (const Box& b : boxes) {
        if (&a >= &b) continue;
        EXPECT_TRUE(Apart(a, b)) << a.what << " overlaps " << b.what;
      }
    for (const char* key : {"Frame", "Background", "NextPieceFile", "StaticFile", "GameOverFile"}) {
      const std::string name = level.values.at(key)[0];
      EXPECT_TRUE(fs::exists(Generated::Dir() / name)) << key << " names " << name;
      EXPECT_TRUE(pictures.insert(name).second) << name << " is named twice";
    }
  }
}

TEST(GeneratedLevels, FramesLeaveTheirOpeningsSeeThroughAndMatchTheDigitsInTheirFields) {
  const Picture font = Load("font.pcx");
  for (int t = 1; t <= kThemes; ++t) {
    SCOPED_TRACE("theme " + std::to_string(t));
    const LevelFile level = ReadLevel(Generated::Dir() / ("theme" + std::to_string(t) + ".dat"));
    ASSERT_EQ(level.values.size(), 13u);
    const Picture frame = Load(level.values.at("Frame")[0]);
    auto at = [&](const char* key, int i) { return std::atoi(level.values.at(key)[i].c_str()); };
    EXPECT_TRUE(frame.AllOf(at("Field", 0), at("Field", 1), 210, 441, kKey)) << "the well";
    EXPECT_TRUE(frame.AllOf(at("NextPiece", 0), at("NextPiece", 1), 64, 58, kKey)) << "the next-piece box";
    EXPECT_TRUE(frame.AllOf(at("ActionCam", 0), at("ActionCam", 1), 127, 120, kKey)) << "the camera";
    // A place left undrawn (left of a short number) looks like the ground of a drawn digit: the
    // left column of a "1" is ground in every font.
    const int f = at("FontNr", 0);
    const struct {
      const char* key;
      int digits;
    } fields[] = {{"Score", 10}, {"Level", 2}, {"Rows", 5}};
    for (const auto& field : fields)
      for (int k = 0; k < field.digits; ++k)
        for (int y = 0; y < 19; ++y)
          ASSERT_EQ(frame.At(at(field.key, 0) + 15 * k, at(field.key, 1) + y), font.At(17, 20 * f + 1 + y))
              << field.key << " place " << k << " row " << y;
  }
}

TEST(GeneratedLevels, GameOverPictureLandsOnTheWellAndLeavesTheNumbersReadable) {
  constexpr int kLabelH = 19;  // each field's label stands right above it
  for (int t = 1; t <= kThemes; ++t) {
    SCOPED_TRACE("theme " + std::to_string(t));
    const LevelFile level = ReadLevel(Generated::Dir() / ("theme" + std::to_string(t) + ".dat"));
    ASSERT_EQ(level.values.size(), 13u);
    auto at = [&](const char* key, int i) { return std::atoi(level.values.at(key)[i].c_str()); };
    auto labelled = [&](const char* key, int w, int h) {
      return Box{key, at(key, 0), at(key, 1) - kLabelH, w, h + kLabelH};
    };
    const Box field{"Field", at("Field", 0), at("Field", 1), 210, 441};
    const Box readable[] = {labelled("Score", 150, 19), labelled("Level", 30, 19), labelled("Rows", 75, 19),
                            labelled("NextPiece", 64, 58), labelled("ActionCam", 128, 120)};
    EXPECT_TRUE(Inside(GameOverBox(640, 480), field)) << "at 640 x 480 the picture is not on the well";
    // And it stands at the well's middle, within a pixel each way (compared at twice the scale).
    const Box picture = GameOverBox(640, 480);
    EXPECT_LE(std::abs(2 * field.x + field.w - 2 * picture.x - picture.w), 2)
        << "the well's centre lies " << (2 * field.x + field.w - 2 * picture.x - picture.w) / 2.0
        << " pixels right (or left, when negative) of the picture's";
    EXPECT_LE(std::abs(2 * field.y + field.h - 2 * picture.y - picture.h), 2);
    // On a larger screen the picture moves with the centre and may leave the well, but it still
    // hides none of what the player reads.
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}}) {
      const Box over = GameOverBox(w, h);
      for (const Box& b : readable) EXPECT_TRUE(Apart(over, b)) << "at " << w << " x " << h << " it covers " << b.what;
    }
  }
}

// The WCAG relative luminance, 0 for black to 1 for white, and a plain brightness of 0 to 255.
double Luminance(Rgb c) {
  auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Brightness(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000.0; }

TEST(GeneratedLevels, FallingBombStandsOutOnEveryThemesWell) {
  // The bomb piece is one weapon tile falling down the well: against the well it must reach the
  // contrast asked of text (4.5 to 1, from the mean luminance of each), in every theme.
  const Picture weapons = Load("weapons.pcx");
  for (int t = 1; t <= kThemes; ++t) {
    SCOPED_TRACE("theme " + std::to_string(t));
    const LevelFile level = ReadLevel(Generated::Dir() / ("theme" + std::to_string(t) + ".dat"));
    ASSERT_EQ(level.values.size(), 13u);
    const Picture background = Load(level.values.at("Background")[0]);
    const int fieldX = std::atoi(level.values.at("Field")[0].c_str());
    const int fieldY = std::atoi(level.values.at("Field")[1].c_str());
    double well = 0, wellBrightness = 0;
    for (int y = fieldY; y < fieldY + 441; ++y)
      for (int x = fieldX; x < fieldX + 210; ++x) {
        well += Luminance(background.At(x, y)) / (210 * 441);
        wellBrightness += Brightness(background.At(x, y)) / (210 * 441);
      }
    double bomb = 0, cellBrightness = 0;
    int opaque = 0;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 21; ++x) {
        const Rgb c = weapons.At(1 + x, 22 * (t - 1) + 1 + y);
        // The cell as the game shows it, half way down the well.
        cellBrightness += Brightness(c == kKey ? background.At(fieldX + 84 + x, fieldY + 210 + y) : c) / (21 * 21);
        if (c == kKey) continue;
        bomb += Luminance(c);
        ++opaque;
      }
    ASSERT_GT(opaque, 21 * 21 / 3) << "hardly any bomb";
    bomb /= opaque;
    const double contrast = (bomb + 0.05) / (well + 0.05);
    EXPECT_GE(contrast, 4.5) << "the bomb's cell shows a brightness of " << cellBrightness << " on a well of "
                             << wellBrightness;
  }
}

TEST(GeneratedPictures, JungleCanopyHasSmoothEdges) {
  // Above the panels the canopy meets the sky and its vines. An edge drawn as a step jumps from one
  // flat colour straight to another; a smooth one passes through a pixel of a value between.
  constexpr int kRows = 12;  // the first panel, the well's rim included, starts lower
  const Picture p = Load("theme3bg.pcx");
  int edges = 0, steps = 0;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < p.width; ++x)
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        if (x - dx < 0 || x + 2 * dx >= p.width || y - dy < 0 || y + 2 * dy >= kRows) continue;
        const double before = Brightness(p.At(x - dx, y - dy)), from = Brightness(p.At(x, y));
        const double to = Brightness(p.At(x + dx, y + dy)), after = Brightness(p.At(x + 2 * dx, y + 2 * dy));
        if (std::abs(from - to) <= 40) continue;
        ++edges;
        if (std::abs(before - from) <= 10 && std::abs(to - after) <= 10) ++steps;
      }
  ASSERT_GT(edges, 100) << "no canopy edge to look at";
  EXPECT_LT(steps, edges / 5) << steps << " of " << edges << " edges are steps";
}

// ---- What the screens say: the generator draws every word from one table ----

namespace words = datagen::words;

// The value after a report line's leader dots, and the column it starts at.
struct ReportValue {
  std::string text;
  size_t column = std::string::npos;
};

ReportValue ValueOf(const std::string& line) {
  const size_t dots = line.find(" ..");
  if (dots == std::string::npos) return {};
  const size_t column = line.find_first_not_of(". ", dots);
  return {line.substr(column), column};
}

std::string ReportLine(const char* start) {
  for (const char* line : words::kAlertReport)
    if (std::string(line).rfind(start, 0) == 0) return line;
  return "";
}

TEST(GeneratedWords, AlertReportAgreesWithItsTracksAndWithTheAlertsLength) {
  // The alert blinks twelve times, half a second each, before the game begins.
  constexpr int kAlertSeconds = 12 * 500 / 1000;
  const ReportValue objects = ValueOf(ReportLine("OBJECTS DETECTED"));
  const ReportValue impact = ValueOf(ReportLine("IMPACT IN"));
  ASSERT_FALSE(objects.text.empty());
  ASSERT_FALSE(impact.text.empty());
  EXPECT_EQ(objects.text, std::to_string(std::size(words::kTracks))) << "one TRACK line for each object";
  EXPECT_EQ(impact.text, std::to_string(kAlertSeconds) + " SECONDS");
  for (const char* line : words::kAlertReport)
    EXPECT_EQ(ValueOf(line).column, objects.column) << "the values stand in one column: " << line;

  std::vector<int> numbers;
  std::set<std::pair<int, int>> blips;
  for (const words::Track& track : words::kTracks) {
    int number = -1;
    char rest[32] = {};
    ASSERT_EQ(std::sscanf(track.line, "> TRACK %d %31[A-Z ]", &number, rest), 2) << track.line;
    EXPECT_STREQ(rest, "VECTOR LOCKED");
    numbers.push_back(number);
    EXPECT_LT(track.dx * track.dx + track.dy * track.dy, 140 * 140) << track.line << ": its blip is off the scope";
    EXPECT_TRUE(blips.insert({track.dx, track.dy}).second) << track.line << " shares its blip";
  }
  ASSERT_GE(numbers.size(), 3u);
  std::set<int> steps;
  for (size_t i = 1; i < numbers.size(); ++i) {
    EXPECT_LT(numbers[i - 1], numbers[i]) << "tracks listed in order";
    steps.insert(numbers[i] - numbers[i - 1]);
  }
  EXPECT_GT(steps.size(), 1u) << "track numbers that step evenly read as made up";
}

TEST(GeneratedWords, AlertPanelStandsOnTheConsoleWithAMargin) {
  // Both frames are copied over the console's top-left corner; their edges show the console itself,
  // so the panel keeps clear of the screen's edges.
  constexpr int kFrameW = 225, kFrameH = 332, kMargin = 8;
  const Picture console = Load("theme1a.pcx");
  const Picture frames = Load("alert.pcx");
  ASSERT_GE(frames.width, 2 * kFrameW);
  ASSERT_GE(frames.height, kFrameH);
  for (int frame = 0; frame < 2; ++frame) {
    int differing = 0;
    for (int y = 0; y < kFrameH; ++y)
      for (int x = 0; x < kFrameW; ++x) {
        const bool edge = x < kMargin || y < kMargin || x >= kFrameW - kMargin || y >= kFrameH - kMargin;
        if (edge && !(frames.At(kFrameW * frame + x, y) == console.At(x, y))) ++differing;
      }
    EXPECT_EQ(differing, 0) << "frame " << frame << ": pixels of the margin that differ from the console";
    // And the panel itself is there, inside the margin.
    EXPECT_FALSE(frames.At(kFrameW * frame + kFrameW / 2, kFrameH / 2) == console.At(kFrameW / 2, kFrameH / 2));
  }
}

bool Mentions(const std::string& text, const std::string& word) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find(word) != std::string::npos;
}

TEST(GeneratedWords, EachScreenSaysWhatItsKeysDoThere) {
  // The release's name stands once, in the window's caption; no screen repeats it.
  for (const char* line : {words::kMenuHint, words::kTagLine, words::kHelpFooter, words::kCreditsFooter})
    EXPECT_FALSE(Mentions(line, "beta")) << line;
  // Help is left for the menu; the credits also close the program at quit, so they promise no return.
  EXPECT_TRUE(Mentions(words::kHelpFooter, "menu"));
  for (const char* promise : {"return", "menu", "back"})
    EXPECT_FALSE(Mentions(words::kCreditsFooter, promise)) << words::kCreditsFooter;
  // Every key that leaves the two screens is named on them.
  for (const char* key : {"esc", "space", "enter", "click"}) {
    EXPECT_TRUE(Mentions(words::kHelpFooter, key)) << key;
    EXPECT_TRUE(Mentions(words::kCreditsFooter, key)) << key;
  }
}

TEST(GeneratedWords, HelpNamesEveryKeyAGameAnswersTo) {
  // The help's game list names each key apart ("Left, Right" names two), so a key is found whole:
  // "P" is not found inside "Pause".
  std::map<std::string, std::string> doing;
  for (const words::Row& row : words::kHelpGame) {
    if (!row.text) continue;
    const std::string keys = row.key;
    for (size_t start = 0; start < keys.size();) {
      const size_t comma = std::min(keys.find(", ", start), keys.size());
      doing[keys.substr(start, comma - start)] = row.text;
      start = comma + 2;
    }
  }
  // The keys the README lists for a game, with a word the help must say each one does.
  const struct {
    const char* key;
    const char* does;
  } keys[] = {{"Left", "move"},  {"Right", "move"}, {"Up", "rotate"}, {"Down", "drop"},   {"Space", "drop"},
              {"Ctrl", "bomb"},  {"Esc", "end"},    {"P", "pause"},   {"Pause", "pause"},
              {"Alt+Enter", "full screen"}, {"F11", "full screen"}};
  for (const auto& k : keys) {
    ASSERT_TRUE(doing.count(k.key)) << k.key << " is not on the help";
    EXPECT_TRUE(Mentions(doing[k.key], k.does)) << k.key << ": " << doing[k.key];
  }
}

TEST(GeneratedData, ArchiveListsEveryPictureAndLevelFile) {
  const std::string listing =
      CommandOutput(std::string(OMBRIX_TOOLS_DIR) + "/jftool list " + OMBRIX_GAME_DIR + "/data/vexlin.jf");
  std::set<std::string> expected;
  for (const auto& entry : fs::directory_iterator(Generated::Dir())) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".pcx" || ext == ".dat") expected.insert(entry.path().filename().string());
  }
  EXPECT_EQ(expected.size(), PictureCases().size() + kThemes);
  for (const std::string& name : expected) EXPECT_NE(listing.find(name), std::string::npos) << name;
  EXPECT_EQ(listing.find("vexlin.cfg"), std::string::npos) << "the settings stay a plain file";
}

TEST(GeneratedData, GeneratorGivesTheSameBytesEveryRun) {
  const fs::path first = Generated::Dir(0);
  const fs::path second = Generated::Dir(1);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(first)) {
    ++files;
    const fs::path other = second / entry.path().filename();
    ASSERT_TRUE(fs::exists(other)) << entry.path().filename();
    EXPECT_TRUE(testsupport::ReadFile(entry.path()) == testsupport::ReadFile(other)) << entry.path().filename();
  }
  EXPECT_EQ(files, size_t(std::distance(fs::directory_iterator(second), fs::directory_iterator())));
}

TEST(GeneratedData, SettingsReadAsPlayableDefaults) {
  testsupport::ScratchDir scratch;
  ResetAppGlobals();
  JfResetArchive();
  fs::copy_file(Generated::Dir() / "vexlin.cfg", scratch.Path() / "vexlin.cfg");
  ASSERT_EQ(ParseGlobalSettings("vexlin.cfg"), 1);
  const struct {
    const char* key;
    int value, expected;
  } settings[] = {{"sfx", GlobalSettings.sfx, 1},         {"music", GlobalSettings.music, 1},
                  {"level", GlobalSettings.level, 1},     {"style", GlobalSettings.style, 0},
                  {"blitter", GlobalSettings.blitter, 0}, {"logging", GlobalSettings.logging, 1},
                  {"xres", GlobalSettings.xres, 640},     {"yres", GlobalSettings.yres, 480}};
  for (const auto& s : settings) EXPECT_EQ(s.value, s.expected) << s.key;
  // A newcomer's tap moves a piece one cell: the shipped file waits before a key repeats, while the
  // program without the keyword keeps the old rule.
  EXPECT_EQ(PlayerSettings.repeatDelay, 170);
  EXPECT_EQ(PlayerSettingsData{}.repeatDelay, 0);
  const std::string text = testsupport::ReadFile(scratch.Path() / "vexlin.cfg");
  EXPECT_EQ(text.substr(text.size() - 4), "end\n");
  EXPECT_NE(text.find("repeatdelay 0"), std::string::npos) << "the comment says how to get the old rule back";
  ResetAppGlobals();
}

// What the shipped file's comment tells a player to do with a choice works: each written on a line of
// its own above "end" is read, the one written after another too.
TEST(GeneratedData, SettingsChoicesWrittenAsTheCommentSaysAreRead) {
  testsupport::ScratchDir scratch;
  ResetAppGlobals();
  JfResetArchive();
  PlayerSettings = PlayerSettingsData{};
  std::string text = testsupport::ReadFile(Generated::Dir() / "vexlin.cfg");
  EXPECT_EQ(text.find("take the two slashes off"), std::string::npos) << "that leaves the line's closing //";
  ASSERT_NE(text.find("write it on a line of its own above end"), std::string::npos);
  text.insert(text.rfind("end\n"), "musicvolume 32\nrepeatdelay 170\nkeyturn A\n");
  testsupport::WriteFile(scratch.Path() / "vexlin.cfg", text);
  ASSERT_EQ(ParseGlobalSettings("vexlin.cfg"), 1);
  EXPECT_EQ(PlayerSettings.musicVolume, 32);
  EXPECT_EQ(PlayerSettings.repeatDelay, 170);
  EXPECT_EQ(PlayerSettings.keys[kActionTurn], 'A');
  PlayerSettings = PlayerSettingsData{};
  ResetAppGlobals();
}

}  // namespace
