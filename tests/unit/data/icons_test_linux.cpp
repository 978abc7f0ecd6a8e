// SPDX-License-Identifier: GPL-2.0-or-later
// The generated icons, read by independent decoders: SDL2_image for the PNGs and the SVG, SDL's own
// BMP reader for the window's icon, as the window reads it. Every size shows the same picture: a
// see-through outside, the dark tile, the falling piece's colour where its cells are and the tile
// where the gap is; the window's icon is the 64-pixel PNG pixel for pixel. Beside it, the paused
// game's word.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#ifdef OMBRIX_HAVE_SDL2_IMAGE
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace {

namespace fs = std::filesystem;

#ifdef OMBRIX_HAVE_SDL2_IMAGE

// The generator's output, made once in a folder of its own and removed at exit.
const fs::path& IconDir() {
  struct Folder {
    fs::path path = fs::temp_directory_path() / ("ombrix-icons-" + std::to_string(::getpid()));
    Folder() {
      const std::string command = std::string(OMBRIX_TOOLS_DIR) + "/datagen_images " + path.string() + " > /dev/null";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  };
  static Folder folder;
  return folder.path;
}

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// A decoded picture in one known layout.
class Pixels {
 public:
  explicit Pixels(SDL_Surface* decoded) {
    if (decoded == nullptr) return;
    surface_ = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
  }
  ~Pixels() { SDL_FreeSurface(surface_); }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;
  bool Valid() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  // The pixel at a point of the 256-unit layout.
  Rgba At(float u, float v) const {
    const int x = static_cast<int>(u * Width() / 256.0f), y = static_cast<int>(v * Height() / 256.0f);
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  bool SameAs(const Pixels& other) const {
    if (Width() != other.Width() || Height() != other.Height()) return false;
    for (int y = 0; y < Height(); ++y) {
      const auto* a = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
      const auto* b = static_cast<const uint8_t*>(other.surface_->pixels) + y * other.surface_->pitch;
      if (std::memcmp(a, b, static_cast<size_t>(Width()) * 4) != 0) return false;
    }
    return true;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// The layout's landmarks, in 256 units: a corner outside the rounded tile, the centre of a cell of
// the amber piece, of the gap below it, and of the blue, green and red blocks of the bottom row.
constexpr float kCorner = 3, kCell = 48, kOrigin = 32;
float Centre(int cell) { return kOrigin + kCell * cell + kCell / 2; }

void ExpectTheIconsPicture(const Pixels& icon, const std::string& what) {
  const Rgba corner = icon.At(kCorner, kCorner);
  EXPECT_EQ(corner.a, 0) << what << ": the corner outside the tile is see-through";
  const Rgba amber = icon.At(Centre(1), Centre(0));
  EXPECT_EQ(amber.a, 255) << what;
  EXPECT_TRUE(amber.r > 150 && amber.g > 100 && amber.b < 90) << what << ": the piece is amber, got " << amber.r
                                                              << "," << amber.g << "," << amber.b;
  const Rgba gap = icon.At(Centre(1), Centre(3));
  EXPECT_EQ(gap.a, 255) << what;
  EXPECT_LT(gap.r + gap.g + gap.b, 120) << what << ": the gap shows the dark tile";
  const Rgba blue = icon.At(Centre(0), Centre(3)), green = icon.At(Centre(2), Centre(3)), red = icon.At(Centre(3), Centre(3));
  EXPECT_TRUE(blue.b > blue.r + 60 && blue.b > blue.g) << what << ": blue block";
  EXPECT_TRUE(green.g > green.r + 60 && green.g > green.b + 60) << what << ": green block";
  EXPECT_TRUE(red.r > red.g + 80 && red.r > red.b + 80) << what << ": red block";
}

TEST(GeneratedIcons, EveryPngSizeShowsTheSamePictureWithASeeThroughOutside) {
  for (int size : {48, 64, 128, 256}) {
    const std::string name = "ombrix-" + std::to_string(size) + ".png";
    Pixels icon(IMG_Load((IconDir() / name).string().c_str()));
    ASSERT_TRUE(icon.Valid()) << name << ": " << IMG_GetError();
    EXPECT_EQ(icon.Width(), size) << name;
    EXPECT_EQ(icon.Height(), size) << name;
    ExpectTheIconsPicture(icon, name);
  }
}

TEST(GeneratedIcons, SvgDrawsTheSameLayout) {
  SDL_RWops* file = SDL_RWFromFile((IconDir() / "ombrix.svg").string().c_str(), "rb");
  ASSERT_NE(file, nullptr);
  Pixels icon(IMG_LoadSizedSVG_RW(file, 256, 256));
  SDL_RWclose(file);
  ASSERT_TRUE(icon.Valid()) << IMG_GetError();
  ExpectTheIconsPicture(icon, "ombrix.svg");
}

TEST(GeneratedIcons, WindowIconReadsWithSdlAloneAsThe64PixelPicture) {
  Pixels bmp(SDL_LoadBMP((IconDir() / "ombrix.bmp").string().c_str()));
  ASSERT_TRUE(bmp.Valid()) << SDL_GetError();
  Pixels png(IMG_Load((IconDir() / "ombrix-64.png").string().c_str()));
  ASSERT_TRUE(png.Valid());
  EXPECT_TRUE(bmp.SameAs(png)) << "the window's icon differs from the theme's 64-pixel icon";
  EXPECT_EQ(bmp.At(kCorner, kCorner).a, 0) << "the alpha channel is read";
}

TEST(GeneratedIcons, PausedWordIsWhiteLetteringOnBlackThatAlphaOrAKeyCutsOutAlike) {
  // Laid over a paused game's dimmed picture by the platform, which reads it beside the icon.
  Pixels word(SDL_LoadBMP((IconDir() / "paused.bmp").string().c_str()));
  ASSERT_TRUE(word.Valid()) << SDL_GetError();
  ASSERT_EQ(word.Width(), 192);
  ASSERT_EQ(word.Height(), 48);
  auto pixel = [&](int x, int y) { return word.At((x + 0.5f) * 256.0f / 192, (y + 0.5f) * 256.0f / 48); };
  int keyedButShown = 0, shownBlack = 0, light = 0;
  int left = 192, right = -1, top = 48, bottom = -1;
  std::string columns;  // a mark for each column that holds lettering
  for (int x = 0; x < 192; ++x) {
    bool lettering = false;
    for (int y = 0; y < 48; ++y) {
      const Rgba p = pixel(x, y);
      const bool black = p.r == 0 && p.g == 0 && p.b == 0;
      keyedButShown += p.a == 0 && !black;
      shownBlack += p.a > 0 && black;
      if (p.a == 255 && std::min({p.r, p.g, p.b}) > 200) {
        ++light, lettering = true;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    columns += lettering ? '#' : ' ';
  }
  EXPECT_EQ(keyedButShown, 0) << "see-through pixels that are not black";
  EXPECT_EQ(shownBlack, 0) << "pixels that show but a black key would cut out";
  EXPECT_EQ(pixel(0, 0).a, 0);
  EXPECT_GT(light, 192 * 48 / 10) << "hardly any white lettering";
  // A word of letters standing apart (a kerned pair such as PA may share columns), wide and in the
  // middle of the picture.
  int letters = 0;
  for (size_t i = 0; i < columns.size(); ++i) letters += columns[i] == '#' && (i == 0 || columns[i - 1] == ' ');
  EXPECT_GE(letters, 4) << "[" << columns << "]";
  EXPECT_GT(right - left, 192 / 2);
  EXPECT_LE(std::abs(left + right - 191), 3) << left << " to " << right;
  EXPECT_LE(std::abs(top + bottom - 47), 3) << top << " to " << bottom;
}

#endif  // OMBRIX_HAVE_SDL2_IMAGE

}  // namespace
