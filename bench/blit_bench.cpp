// Copy speeds of the display's surfaces: a whole 640 x 480 screen, a keyed 21 x 21 block tile and
// the keyed 127 x 120 static picture, in both depths.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/ddraw.h"
#include "platform/test_mode.h"

namespace {

// A headless device in one depth with a source and a destination surface.
struct Bench {
  Bench(int bitsPerPixel, int srcW, int srcH, int dstW, int dstH) {
    DirectDrawCreate(nullptr, &device, nullptr);
    device->SetDisplayMode(640, 480, static_cast<uint32_t>(bitsPerPixel));
    src = Make(srcW, srcH);
    dst = Make(dstW, dstH);
    // Every third pixel is the key colour (black); the others vary.
    for (int y = 0; y < srcH; ++y) {
      for (int x = 0; x < srcW; ++x) {
        uint8_t* p = src->Memory() + y * src->Pitch() + x * src->BytesPerPixel();
        if ((x + y) % 3 != 0) std::memset(p, 0x40 + (x & 0x3F), 3);
      }
    }
    DDCOLORKEY key{0, 0};
    src->SetColorKey(DDCKEY_SRCBLT, &key);
  }
  ~Bench() {
    src->Release();
    dst->Release();
    device->Release();
  }
  IDirectDrawSurface* Make(int width, int height) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* surface = nullptr;
    device->CreateSurface(&desc, &surface, nullptr);
    return surface;
  }
  testmode::Scope scope;
  IDirectDraw* device = nullptr;
  IDirectDrawSurface* src = nullptr;
  IDirectDrawSurface* dst = nullptr;
};

void CopyBench(benchmark::State& state, int srcW, int srcH, int x, int y, uint32_t flags) {
  Bench bench(static_cast<int>(state.range(0)), srcW, srcH, 640, 480);
  RECT from{0, 0, srcW, srcH};
  RECT to{x, y, x + srcW, y + srcH};
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.dst->Blt(&to, bench.src, &from, flags, nullptr));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * srcW * srcH);
}

void BM_PlainScreenCopy(benchmark::State& state) { CopyBench(state, 640, 480, 0, 0, DDBLT_WAIT); }
void BM_KeyedTileCopy(benchmark::State& state) { CopyBench(state, 21, 21, 215, 17, DDBLT_KEYSRC | DDBLT_WAIT); }
void BM_KeyedStaticCopy(benchmark::State& state) { CopyBench(state, 127, 120, 480, 300, DDBLT_KEYSRC | DDBLT_WAIT); }

void BM_VideoBandStretch(benchmark::State& state) {
  Bench bench(static_cast<int>(state.range(0)), 128, 120, 640, 480);
  RECT band{0, 140, 640, 340};
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.dst->Blt(&band, bench.src, nullptr, DDBLT_WAIT, nullptr));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 640 * 200);
}

BENCHMARK(BM_PlainScreenCopy)->Arg(24)->Arg(32);
BENCHMARK(BM_KeyedTileCopy)->Arg(24)->Arg(32);
BENCHMARK(BM_KeyedStaticCopy)->Arg(24)->Arg(32);
BENCHMARK(BM_VideoBandStretch)->Arg(24)->Arg(32);

}  // namespace
