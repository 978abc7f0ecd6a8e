// SPDX-License-Identifier: GPL-2.0-or-later
// The present's last step in the page: the canvas takes only the part of the window's picture that
// differs from what it shows, and a present that changed nothing leaves it alone, so the browser
// draws no new frame for it.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/display_window_internal.h"

// Whether the canvas no longer shows what was last put there (never put, its size set, which blanks
// it even when the size stays, or its context given back blank): then it takes the whole picture.
EM_JS(int, CanvasLost, (int width, int height), {
  var canvas = Module['canvas'];
  var shown = Module['ombrixShown'];
  return !shown || shown.canvas !== canvas || shown.lost || canvas.width !== width || canvas.height !== height;
});

// Puts the rectangle (x, y, w, h) of `pixels` (RGBA, width x height) into the canvas. The image lies
// over the program's own memory, so nothing is copied on the way; a grown memory is a new buffer.
EM_JS(void, PutOnCanvas, (const uint32_t* pixels, int width, int height, int x, int y, int w, int h), {
  var canvas = Module['canvas'];
  var shown = Module['ombrixShown'];
  if (!shown || shown.canvas !== canvas) {
    shown = Module['ombrixShown'] = { canvas: canvas, context: canvas.getContext('2d') };
    canvas.addEventListener('contextrestored', function () { shown.lost = true; });
    ['width', 'height'].forEach(function (name) {
      var size = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, name);
      Object.defineProperty(canvas, name, {
        configurable: true, enumerable: true,
        get: function () { return size.get.call(this); },
        set: function (value) { size.set.call(this, value); shown.lost = true; },
      });
    });
  }
  if (shown.buffer !== HEAPU8.buffer || shown.pixels !== pixels || !shown.image || shown.image.width !== width || shown.image.height !== height) {
    shown.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    shown.buffer = HEAPU8.buffer;
    shown.pixels = pixels;
  }
  shown.lost = false;
  shown.context.putImageData(shown.image, 0, 0, x, y, w, h);
});

namespace display::presenter {
namespace {

// The window's surface holds R, G, B and an unused byte; the canvas wants that byte opaque.
constexpr uint32_t kOpaque = 0xFF000000u;

// The canvas's picture as last put, in its own RGBA pixels.
std::vector<uint32_t> shown;

// The first and last columns in [x, x + w) where the surface's row differs from the shown one;
// false when none does.
bool RowDiffers(const uint32_t* row, const uint32_t* was, int x, int w, int* first, int* last) {
  const int end = x + w;
  int f = x;
  while (f < end && (row[f] | kOpaque) == was[f]) ++f;
  if (f == end) return false;
  int l = end - 1;
  while ((row[l] | kOpaque) == was[l]) --l;
  *first = f;
  *last = l;
  return true;
}

}  // namespace

void ShowOutput(const SDL_Rect& drawn) {
  // Only SDL's software renderer draws into the window's own surface, the canvas's picture.
  if (!data.keepsPicture) {
    SDL_RenderPresent(data.renderer);
    return;
  }
  SDL_RenderFlush(data.renderer);
  SDL_Surface* surface = SDL_GetWindowSurface(data.window);
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_BGR888) {
    SDL_RenderPresent(data.renderer);
    return;
  }
  const int width = surface->w, height = surface->h;
  const std::size_t size = static_cast<std::size_t>(width) * height;
  const bool whole = shown.size() != size || CanvasLost(width, height) != 0;
  if (shown.size() != size) shown.assign(size, 0);
  const SDL_Rect everything{0, 0, width, height};
  SDL_Rect area = everything;
  if (!whole && !SDL_IntersectRect(&drawn, &everything, &area)) return;
  int top = -1, bottom = -1, left = width, right = -1;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                        static_cast<std::ptrdiff_t>(y) * surface->pitch);
    uint32_t* was = shown.data() + static_cast<std::ptrdiff_t>(y) * width;
    int first = area.x, last = area.x + area.w - 1;
    if (!whole && !RowDiffers(row, was, area.x, area.w, &first, &last)) continue;
    for (int x = first; x <= last; ++x) was[x] = row[x] | kOpaque;
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return;  // the same picture: the canvas keeps it
  PutOnCanvas(shown.data(), width, height, left, top, right - left + 1, bottom - top + 1);
}

}  // namespace display::presenter
