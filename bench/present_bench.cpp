// SPDX-License-Identifier: GPL-2.0-or-later
// Presenting the primary: one upload and present of a changed 640 x 480 primary through the
// display's own window (SDL's dummy video driver, software renderer) beside the bare SDL upload and
// present of the same frame; and how long a key press takes to reach the window.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "compare.h"
#include "platform/display/display.h"
#include "platform/display/display_headless.h"
#include "platform/display/display_window.h"
#include "platform/input/input_keys.h"
#include "platform/loop/loop_pump.h"
#include "platform/core/core_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 640, kH = 480;

OMBRIX_COMPARISON({"present_640x480_32", "bare SDL upload + present", bench::Goal::kCostAtMost, 1.5});
// The median latency of the pump that ran on every query without rest, on this machine, plus 1 ms.
OMBRIX_COMPARISON({"key_to_present_latency", "9.15 ms (8.15 ms before the pump rested, + 1 ms)",
                   bench::Goal::kCostAtMost, 1.0, 9.15e-3});

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Picture(uint8_t* pixels, int pitch, uint32_t seed) {
  for (int y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + y * pitch);
    for (int x = 0; x < kW; ++x) row[x] = (static_cast<uint32_t>(x * 3 + y) ^ seed) & 0xFFFFFF;
  }
}

// The display's real back end on SDL's dummy video driver, with the primary the window shows.
struct Screen {
  IDirectDraw* device = nullptr;
  IDirectDrawSurface* primary = nullptr;
  bool ok = false;
  std::string renderer;

  Screen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    displaytest::AcceptInvisibleVideo(true);
    if (DirectDrawCreate(nullptr, &device, nullptr) != DD_OK) return;
    if (device->SetDisplayMode(kW, kH, 32) != DD_OK) return;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (device->CreateSurface(&desc, &primary, nullptr) != DD_OK) return;
    Picture(primary->Memory(), primary->Pitch(), 0);
    SDL_RendererInfo info{};
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
    if (window && SDL_GetRenderer(window) && SDL_GetRendererInfo(SDL_GetRenderer(window), &info) == 0) {
      renderer = info.name;
    }
    ok = true;
  }
  ~Screen() {
    if (primary) primary->Release();
    if (device) device->Release();
    displaytest::AcceptInvisibleVideo(false);
  }
  // A change of one pixel (a whole-screen change without `area`): where the window keeps its
  // picture between presents, the next present uploads only what changed.
  void Touch(uint32_t colour, RECT* area = nullptr) {
    RECT pixel{0, 0, 1, 1};
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    primary->Blt(area ? area : &pixel, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  }
};

// Each iteration changes the primary and pumps until the display presents it; only the pump pass
// that presented is timed (the others return at once, waiting for the next refresh).
void PresentOurs(benchmark::State& state) {
  Screen screen;
  if (!screen.ok) {
    state.SkipWithError("the display did not open on the dummy video driver");
    return;
  }
  state.SetLabel(screen.renderer);
  uint32_t colour = 0;
  RECT whole{0, 0, kW, kH};
  for (auto _ : state) {
    screen.Touch(++colour, &whole);
    const int before = DisplayPresentCount();
    double seconds = 0;
    while (DisplayPresentCount() == before) {
      const Clock::time_point start = Clock::now();
      pump::Run();
      seconds = Seconds(Clock::now() - start);
    }
    state.SetIterationTime(seconds);
  }
}

void PresentBareSdl(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no SDL video");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kW, kH, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kW, kH) : nullptr;
  if (texture == nullptr) {
    state.SkipWithError("no SDL renderer");
  } else {
    const int pitch = kW * 4 + 64;  // the primary's own pitch
    std::vector<uint8_t> frame(static_cast<size_t>(pitch) * kH);
    Picture(frame.data(), pitch, 0);
    uint32_t colour = 0;
    Clock::time_point last = Clock::now();
    for (auto _ : state) {
      frame[0] = static_cast<uint8_t>(++colour);
      // The display presents at most once a refresh (60 Hz here): the same rhythm, so that both
      // sides find their memory in the same state.
      while (Clock::now() - last < std::chrono::microseconds(16667)) {
      }
      last = Clock::now();
      const Clock::time_point start = last;
      SDL_UpdateTexture(texture, nullptr, frame.data(), pitch);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
      state.SetIterationTime(Seconds(Clock::now() - start));
    }
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A key pressed at a moment unrelated to the display's refresh, seen by a game that polls its
// messages every millisecond and redraws on the key: the time from the key event to the end of
// the present that shows the redrawn primary.
LRESULT CALLBACK_Proc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void KeyToPresentLatency(benchmark::State& state) {
  Screen screen;
  if (!screen.ok) {
    state.SkipWithError("the display did not open on the dummy video driver");
    return;
  }
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = CALLBACK_Proc;
  windowClass.lpszClassName = "ombrix-latency-bench";
  RegisterClassA(windowClass);
  HWND window = CreateWindowExA(0, "ombrix-latency-bench", "bench", WS_POPUP, 0, 0, kW, kH, nullptr, nullptr);
  if (window == nullptr) {
    state.SkipWithError("no game window");
    return;
  }
  uint32_t colour = 0, phase = 1;
  for (auto _ : state) {
    phase = phase * 1103515245u + 12345u;
    SDL_Delay(1 + (phase >> 16) % 17);  // somewhere in the refresh interval
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_SPACE;
    down.key.state = SDL_PRESSED;
    const Clock::time_point pressed = Clock::now();
    SDL_PushEvent(&down);
    bool redrawn = false;
    int presentsAtRedraw = 0;
    for (;;) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_SPACE && !redrawn) {
          screen.Touch(++colour);
          redrawn = true;
          presentsAtRedraw = DisplayPresentCount();
        }
      }
      if (redrawn && DisplayPresentCount() > presentsAtRedraw) break;
      SDL_Delay(1);
    }
    state.SetIterationTime(Seconds(Clock::now() - pressed));
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    SDL_PushEvent(&up);
  }
  DestroyWindow(window);
}

}  // namespace

BENCHMARK(PresentOurs)->Name("present_640x480_32/ours")->UseManualTime()->Iterations(40);
BENCHMARK(PresentBareSdl)->Name("present_640x480_32/peer")->UseManualTime()->Iterations(40);
BENCHMARK(KeyToPresentLatency)->Name("key_to_present_latency/ours")->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
