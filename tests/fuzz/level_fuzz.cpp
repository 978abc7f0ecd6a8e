// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the level description reader and the level's screen: any text as a level file, read by the
// graphics object on the headless display, whose pictures may be present (small, or larger than the
// screen) or missing, on a screen of any small size at 24 or 32 bits with either blit routine, a
// playfield with settled blocks, and the game screen's parts drawn on the layout read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/globals.h"
#include "fuzz_support.h"
#include "game/playfield.h"
#include "graphics/draw.h"
#include "platform/display/display_headless.h"
#include "platform/core/core_test_mode.h"

namespace {

using fuzzsupport::Bytes;

constexpr const char* kLevelFile = "theme1.dat";

// The first input byte: which of these the run has.
enum Flag : uint8_t {
  kWithBackground = 1 << 0,
  kWithFrame = 1 << 1,
  kWithSmallPictures = 1 << 2,  // the static and next-piece pictures
  kLargePictures = 1 << 3,      // pictures larger than the screen and their surfaces
  kSoftwareBlitter = 1 << 4,
  kRefuse32Bits = 1 << 5,
  kOwnScreenSize = 1 << 6,      // two more bytes give the screen's size
  kDrawScreenParts = 1 << 7,    // settled blocks, numbers, next piece, camera, game over
};

struct Picture {
  const char* name;
  Flag present;
};
constexpr Picture kPictures[] = {
    {"back.pcx", kWithBackground}, {"frame.pcx", kWithFrame},  {"static.pcx", kWithSmallPictures},
    {"next.pcx", kWithSmallPictures}, {"over.pcx", kWithSmallPictures},
};

void PreparePictures(uint8_t flags) {
  static const Bytes small = fuzzsupport::PcxBytes(24, 18);
  static const Bytes large = fuzzsupport::PcxBytes(700, 3, 3, 5);  // wider than any surface, and
  static const Bytes tall = fuzzsupport::PcxBytes(3, 520, 3, 7);   // taller than the screen
  for (size_t i = 0; i < std::size(kPictures); ++i) {
    if ((flags & kPictures[i].present) == 0) {
      std::remove(kPictures[i].name);
    } else if ((flags & kLargePictures) == 0) {
      fuzzsupport::WriteBytes(kPictures[i].name, small);
    } else {
      fuzzsupport::WriteBytes(kPictures[i].name, i % 2 == 0 ? large : tall);
    }
  }
}

// Settled blocks as the game leaves them: colours 0..4 with values 0..4, and bomb blocks.
void FillPlayfield(fuzzsupport::Input& input) {
  const int blocks = input.Range(0, 40);
  for (int i = 0; i < blocks; ++i) {
    const int cell = GridIndex(kFirstFieldColumn + input.Range(0, kFieldColumns), input.Range(0, kFieldRows));
    const uint8_t kind = input.Byte();
    Grid.occupancy[cell] = 1;
    Grid.colour[cell] = static_cast<uint8_t>(kind % 5);
    Grid.value[cell] = static_cast<uint8_t>(kind >= 250 ? kBomb : (kind / 5) % 5);
  }
}

// What the game screen's parts show, read before the level text.
struct ScreenValues {
  int score, level, rows, nextPiece, overlay, piece, rotation, colour;
};

ScreenValues ReadScreenValues(fuzzsupport::Input& input) {
  ScreenValues v;
  v.score = static_cast<int>(input.Byte()) * 104729;
  v.level = input.Range(0, 12);
  v.rows = input.Range(0, 200);
  v.nextPiece = input.Range(0, kPieceCount);
  v.overlay = input.Range(0, 10);
  v.piece = input.Range(0, kPieceCount - 1);
  v.rotation = input.Range(0, 4);
  v.colour = input.Range(0, 5);
  return v;
}

void DrawScreenParts(CDraw& draw, const ScreenValues& v) {
  draw.DrawPlayfield();
  draw.DrawScore(v.score);
  draw.DrawLevel(v.level);
  draw.DrawRows(v.rows);
  draw.DrawNextPiece(v.nextPiece);
  draw.DrawStatic();
  draw.DrawCamOverlayOnStatic(v.overlay);
  draw.DrawPiece(v.piece, v.rotation, v.colour, kCellSize * 3, 0);
  draw.DrawPiece(kBombPiece, 0, kBomb, kCellSize * 4, kCellSize * 2);
  draw.ShowGameOver();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using fuzzsupport::Join;
  const std::string level =
      "// a level of the first theme //\nBackground back.pcx\nFrame frame.pcx\nField 215 19\nActionCam 40 300\n"
      "Score 470 60\nLevel 470 120\nRows 470 180\nNextPiece 480 250\nTheme 2\nFontNr 1\n"
      "StaticFile static.pcx\nNextPieceFile next.pcx\nGameOverFile over.pcx\nend\n";
  fuzzsupport::PrepareRun(argc, argv, {
      Join(Bytes{0x07}, level),
      Join(Bytes{0xFF, 40, 30, 3, 7, 130, 1, 14, 251, 3, 3, 251, 80, 9, 45, 6, 4, 3, 2, 4, 1}, level),
      Join(Bytes{0x97, 2, 5, 3, 10, 2, 0, 100, 9, 7, 255, 5, 6, 7, 3, 1}, level),
      Join(Bytes{0x23}, "Field // 10 20 // Theme 3 Theme 4 Frame end Background back.pcx Score 10,20 30 end"),
      Join(Bytes{0x87, 1, 3, 2, 250, 1, 2, 3, 4, 5, 6, 7, 8}, "Field -2147483648 2147483647 Theme 99999 FontNr -5 NextPiece 9999 -9999 "
                             "ActionCam 600 470 Background back.pcx Frame frame.pcx end\n"),
      Join(Bytes{0x01}, "Background back.pcx Frame"),
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Input input(data, size);
  const uint8_t flags = input.Byte();
  ResetAppGlobals();
  if (flags & kOwnScreenSize) {
    GlobalSettings.xres = input.Range(1, 256) * 4;
    GlobalSettings.yres = input.Range(1, 256) * 3;
  }
  fuzzsupport::InWorkDir inWorkDir;
  testmode::Scope testMode;
  if (flags & kRefuse32Bits) displaytest::Refuse32Bits();
  PreparePictures(flags);
  std::memset(&Grid, 0, sizeof Grid);
  ScreenValues values{};
  if (flags & kDrawScreenParts) {
    FillPlayfield(input);
    values = ReadScreenValues(input);
  }
  fuzzsupport::WriteBytes(kLevelFile, input.Rest(), input.RestSize());

  CDraw draw((flags & kSoftwareBlitter) ? 1 : 0);
  if (draw.HasDevice() && draw.InitDisplay()) {
    draw.CheckPrimarySurfaceData();
    draw.LevelParser(kLevelFile);
    draw.ShowLevel();
    if (flags & kDrawScreenParts) DrawScreenParts(draw, values);
  }
  return 0;
}
