// SPDX-License-Identifier: GPL-2.0-or-later
// Copy speeds of the display's surfaces: whole screens, playfield tiles and cursors, plain and
// keyed, in both depths, each beside memcpy of the same rows or SDL_BlitSurface on the same pixels;
// and the keyed tile, the static picture and the video band on their own.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "compare.h"
#include "platform/display/display.h"
#include "platform/core/core_test_mode.h"

namespace {

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kTile = 21, kCursor = 17;
constexpr int kTileColumns = 10, kTileRows = 20;  // a playfield of 200 tiles
constexpr int kTileKinds = 8;
constexpr int kCursors = 64;
constexpr int kSheetW = 112, kSheetH = 72;  // four tile kinds a row, two rows, the cursor below
constexpr int kCursorTop = 48;
constexpr uint32_t kKey = 0;  // black, as the game keys its sprites

// How a keyed source's pixels fall between key and colour.
enum class Pattern { kSprite, kNoise, kOpaque };

uint32_t Colour(int x, int y) { return 0x400000u | static_cast<uint32_t>((x * 7 + y * 3) & 0xFF) << 8 | ((x ^ y) & 0x7F) | 1; }

bool IsKey(Pattern pattern, int x, int y, int height, uint32_t* noise) {
  switch (pattern) {
    case Pattern::kSprite: {
      // Rounded blobs on a grid, key around them: long runs of each, like the game's sprites.
      const int cell = height < 80 ? 22 : 80;  // a sheet: tiles with their corners keyed
      const int radius = height < 80 ? cell / 2 : cell * 3 / 8;
      const int cx = x % cell - cell / 2, cy = y % cell - cell / 2;
      return cx * cx + cy * cy > radius * radius;
    }
    case Pattern::kNoise:
      *noise = *noise * 1664525u + 1013904223u;
      return (*noise >> 28) & 1;
    case Pattern::kOpaque:
      return false;
  }
  return false;
}

void Paint(IDirectDrawSurface* surface, Pattern pattern) {
  uint32_t noise = 12345;
  const int bpp = surface->BytesPerPixel();
  for (int y = 0; y < surface->Height(); ++y) {
    for (int x = 0; x < surface->Width(); ++x) {
      const uint32_t value = IsKey(pattern, x, y, surface->Height(), &noise) ? kKey : Colour(x, y);
      std::memcpy(surface->Memory() + y * surface->Pitch() + x * bpp, &value, static_cast<size_t>(bpp));
    }
  }
}

// A headless device in one depth with the surfaces a benchmark copies between.
struct Display {
  explicit Display(int bitsPerPixel) {
    DirectDrawCreate(nullptr, &device, nullptr);
    device->SetDisplayMode(kScreenW, kScreenH, static_cast<uint32_t>(bitsPerPixel));
  }
  ~Display() {
    for (IDirectDrawSurface* surface : made) surface->Release();
    device->Release();
  }
  IDirectDrawSurface* Make(int width, int height, Pattern pattern = Pattern::kOpaque) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* surface = nullptr;
    device->CreateSurface(&desc, &surface, nullptr);
    Paint(surface, pattern);
    DDCOLORKEY key{kKey, kKey};
    surface->SetColorKey(DDCKEY_SRCBLT, &key);
    made.push_back(surface);
    return surface;
  }
  testmode::Scope scope;
  IDirectDraw* device = nullptr;
  std::vector<IDirectDrawSurface*> made;
};

// One copy of a job: a rectangle of the source to a point of the destination.
struct Piece {
  RECT from;
  int x, y;
};

// The playfield as the game lays it out: 200 tiles from a block sheet whose tiles sit at
// (22k + 1, 22m + 1), into a 10 x 20 well at (215, 20) with cells 21 pixels apart.
std::vector<Piece> PlayfieldTiles() {
  std::vector<Piece> pieces;
  for (int row = 0; row < kTileRows; ++row) {
    for (int column = 0; column < kTileColumns; ++column) {
      const int kind = (row * 7 + column * 3) % kTileKinds;
      const int left = 22 * (kind % 4) + 1, top = 22 * (kind / 4) + 1;
      pieces.push_back({RECT{left, top, left + kTile, top + kTile}, 215 + column * kTile, 20 + row * kTile});
    }
  }
  return pieces;
}

// The same 200 tiles with every row starting on a 16-byte boundary in both surfaces (tiles 24
// pixels apart in the sheet and in the well), the layout where SDL_BlitSurface takes its
// non-temporal copy path.
std::vector<Piece> AlignedTiles() {
  std::vector<Piece> pieces;
  for (int row = 0; row < kTileRows; ++row) {
    for (int column = 0; column < kTileColumns; ++column) {
      const int kind = (row * 7 + column * 3) % kTileKinds;
      const int left = 24 * (kind % 4), top = 24 * (kind / 4);
      pieces.push_back({RECT{left, top, left + kTile, top + kTile}, 216 + column * 24, 0 + row * 24});
    }
  }
  return pieces;
}

// 64 cursors over the screen, from the cursor picture below the tiles in the same sheet.
std::vector<Piece> Cursors() {
  std::vector<Piece> pieces;
  for (int i = 0; i < kCursors; ++i) {
    pieces.push_back({RECT{0, kCursorTop, kCursor, kCursorTop + kCursor}, (i * 97) % (kScreenW - kCursor),
                      (i * 61) % (kScreenH - kCursor)});
  }
  return pieces;
}

std::vector<Piece> Join(std::vector<Piece> a, const std::vector<Piece>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The same job as rows for memcpy.
void CopyRowsByMemcpy(IDirectDrawSurface* dst, IDirectDrawSurface* src, const std::vector<Piece>& pieces) {
  const int bpp = src->BytesPerPixel();
  for (const Piece& p : pieces) {
    const size_t rowBytes = static_cast<size_t>(p.from.right - p.from.left) * bpp;
    const uint8_t* s = src->Memory() + p.from.top * src->Pitch() + p.from.left * bpp;
    uint8_t* d = dst->Memory() + p.y * dst->Pitch() + p.x * bpp;
    for (int y = p.from.top; y < p.from.bottom; ++y, s += src->Pitch(), d += dst->Pitch()) std::memcpy(d, s, rowBytes);
  }
  benchmark::ClobberMemory();
}

void CopyByBltFast(IDirectDrawSurface* dst, IDirectDrawSurface* src, const std::vector<Piece>& pieces, bool keyed) {
  const uint32_t flags = (keyed ? DDBLTFAST_SRCCOLORKEY : 0u) | DDBLTFAST_WAIT;
  for (const Piece& p : pieces) {
    RECT from = p.from;
    benchmark::DoNotOptimize(dst->BltFast(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y), src, &from, flags));
  }
  benchmark::ClobberMemory();
}

// An SDL surface of SDL's own allocation holding a copy of a surface's pixels.
SDL_Surface* SdlCopyOf(IDirectDrawSurface* surface, bool keyed) {
  const uint32_t format = surface->BytesPerPixel() == 4 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_BGR24;
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, surface->Width(), surface->Height(), surface->BytesPerPixel() * 8, format);
  for (int y = 0; y < surface->Height(); ++y) {
    std::memcpy(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch, surface->Memory() + y * surface->Pitch(),
                static_cast<size_t>(surface->Width()) * surface->BytesPerPixel());
  }
  SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_NONE);
  if (keyed) SDL_SetColorKey(copy, SDL_TRUE, kKey);
  return copy;
}

void CopyBySdl(SDL_Surface* dst, SDL_Surface* src, const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    SDL_Rect from{p.from.left, p.from.top, p.from.right - p.from.left, p.from.bottom - p.from.top};
    SDL_Rect to{p.x, p.y, from.w, from.h};
    benchmark::DoNotOptimize(SDL_BlitSurface(src, &from, dst, &to));
  }
  benchmark::ClobberMemory();
}

// A row's three sides on one job: ours through BltFast, memcpy of its rows, SDL_BlitSurface.
struct Job {
  int bitsPerPixel;
  int srcW, srcH;
  Pattern pattern;
  bool keyed;
  std::function<std::vector<Piece>()> pieces;
};

enum class Side { kOurs, kMemcpy, kSdl };

void RunJob(benchmark::State& state, const Job& job, Side side) {
  Display display(job.bitsPerPixel);
  IDirectDrawSurface* src = display.Make(job.srcW, job.srcH, job.pattern);
  IDirectDrawSurface* dst = display.Make(kScreenW, kScreenH);
  const std::vector<Piece> pieces = job.pieces();
  SDL_Surface* sdlSrc = side == Side::kSdl ? SdlCopyOf(src, job.keyed) : nullptr;
  SDL_Surface* sdlDst = side == Side::kSdl ? SdlCopyOf(dst, false) : nullptr;
  int64_t pixels = 0;
  for (const Piece& p : pieces) pixels += static_cast<int64_t>(p.from.right - p.from.left) * (p.from.bottom - p.from.top);
  for (auto _ : state) {
    switch (side) {
      case Side::kOurs:
        CopyByBltFast(dst, src, pieces, job.keyed);
        break;
      case Side::kMemcpy:
        CopyRowsByMemcpy(dst, src, pieces);
        break;
      case Side::kSdl:
        CopyBySdl(sdlDst, sdlSrc, pieces);
        break;
    }
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  if (sdlSrc) SDL_FreeSurface(sdlSrc);
  if (sdlDst) SDL_FreeSurface(sdlDst);
}

std::vector<Piece> WholeScreen() { return {Piece{RECT{0, 0, kScreenW, kScreenH}, 0, 0}}; }
std::vector<Piece> TilesAndCursors() { return Join(PlayfieldTiles(), Cursors()); }

int AddRow(const char* name, const char* peer, double target, const Job& job, Side peerSide) {
  bench::Declare({name, peer, bench::Goal::kSpeedAtLeast, target});
  benchmark::RegisterBenchmark((std::string(name) + "/ours").c_str(),
                               [job](benchmark::State& state) { RunJob(state, job, Side::kOurs); });
  benchmark::RegisterBenchmark((std::string(name) + "/peer").c_str(),
                               [job, peerSide](benchmark::State& state) { RunJob(state, job, peerSide); });
  return 0;
}

const Job kScreen32{32, kScreenW, kScreenH, Pattern::kOpaque, false, WholeScreen};
const Job kTiles32{32, kSheetW, kSheetH, Pattern::kOpaque, false, PlayfieldTiles};
const Job kAlignedTiles32{32, kSheetW, kSheetH, Pattern::kOpaque, false, AlignedTiles};
const Job kKeyedSprite32{32, kScreenW, kScreenH, Pattern::kSprite, true, WholeScreen};
const Job kKeyedNoise32{32, kScreenW, kScreenH, Pattern::kNoise, true, WholeScreen};
const Job kKeyedOpaque32{32, kScreenW, kScreenH, Pattern::kOpaque, true, WholeScreen};
const Job kKeyedTiles32{32, kSheetW, kSheetH, Pattern::kSprite, true, TilesAndCursors};
const Job kKeyedSprite24{24, kScreenW, kScreenH, Pattern::kSprite, true, WholeScreen};
const Job kKeyedTiles24{24, kSheetW, kSheetH, Pattern::kSprite, true, TilesAndCursors};

[[maybe_unused]] const int kRows[] = {
    AddRow("plain_copy_640x480_32", "memcpy of the same rows", 0.9, kScreen32, Side::kMemcpy),
    AddRow("plain_tiles_200_21x21_32", "memcpy of the same rows", 0.7, kTiles32, Side::kMemcpy),
    AddRow("plain_tiles_200_21x21_32_sdl", "SDL_BlitSurface, rows 16-byte aligned", 10, kAlignedTiles32, Side::kSdl),
    AddRow("keyed_copy_640x480_32_sprite", "memcpy of the same rows", 0.7, kKeyedSprite32, Side::kMemcpy),
    AddRow("keyed_copy_640x480_32_noise", "memcpy of the same rows", 0.7, kKeyedNoise32, Side::kMemcpy),
    AddRow("keyed_copy_640x480_32_opaque", "memcpy of the same rows", 0.7, kKeyedOpaque32, Side::kMemcpy),
    AddRow("keyed_tiles_200_cursors_64_32", "memcpy of the same rows", 0.7, kKeyedTiles32, Side::kMemcpy),
    AddRow("keyed_copy_640x480_24_sdl", "SDL_BlitSurface with SDL_SetColorKey", 2, kKeyedSprite24, Side::kSdl),
    AddRow("keyed_tiles_200_cursors_64_24_sdl", "SDL_BlitSurface with SDL_SetColorKey", 2, kKeyedTiles24, Side::kSdl),
};

// The game's own tile layout beside SDL_BlitSurface: no row there starts on a 16-byte boundary in
// the sheet, so SDL copies with memcpy; a measurement, not a row with a goal.
[[maybe_unused]] const int kGameLayout[] = {
    (benchmark::RegisterBenchmark("tiles_game_layout_32/ours", [](benchmark::State& state) { RunJob(state, kTiles32, Side::kOurs); }), 0),
    (benchmark::RegisterBenchmark("tiles_game_layout_32/sdl", [](benchmark::State& state) { RunJob(state, kTiles32, Side::kSdl); }), 0),
};

// ---- Single copies the game makes often, in both depths ----

void CopyBench(benchmark::State& state, int srcW, int srcH, int x, int y, uint32_t flags) {
  Display display(static_cast<int>(state.range(0)));
  IDirectDrawSurface* src = display.Make(srcW, srcH, Pattern::kSprite);
  IDirectDrawSurface* dst = display.Make(kScreenW, kScreenH);
  RECT from{0, 0, srcW, srcH};
  RECT to{x, y, x + srcW, y + srcH};
  for (auto _ : state) {
    benchmark::DoNotOptimize(dst->Blt(&to, src, &from, flags, nullptr));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * srcW * srcH);
}

void BM_PlainScreenCopy(benchmark::State& state) { CopyBench(state, 640, 480, 0, 0, DDBLT_WAIT); }
void BM_KeyedTileCopy(benchmark::State& state) { CopyBench(state, 21, 21, 215, 17, DDBLT_KEYSRC | DDBLT_WAIT); }
void BM_KeyedStaticCopy(benchmark::State& state) { CopyBench(state, 127, 120, 480, 300, DDBLT_KEYSRC | DDBLT_WAIT); }

void BM_VideoBandStretch(benchmark::State& state) {
  Display display(static_cast<int>(state.range(0)));
  IDirectDrawSurface* src = display.Make(128, 120);
  IDirectDrawSurface* dst = display.Make(kScreenW, kScreenH);
  RECT band{0, 140, 640, 340};
  for (auto _ : state) {
    benchmark::DoNotOptimize(dst->Blt(&band, src, nullptr, DDBLT_WAIT, nullptr));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 640 * 200);
}

BENCHMARK(BM_PlainScreenCopy)->Arg(24)->Arg(32);
BENCHMARK(BM_KeyedTileCopy)->Arg(24)->Arg(32);
BENCHMARK(BM_KeyedStaticCopy)->Arg(24)->Arg(32);
BENCHMARK(BM_VideoBandStretch)->Arg(24)->Arg(32);

}  // namespace
