// SPDX-License-Identifier: GPL-2.0-or-later
// The present: the primary uploaded (only what changed, where the renderer keeps its picture; there
// already at its whole scale) and drawn at its scale (whole, or sharp between whole scales) with
// black borders, at most once a refresh, dimmed under the paused game's word while paused.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/core/core_window.h"
#include "platform/display/display_internal.h"
#include "platform/display/display_window.h"
#include "platform/display/display_window_internal.h"

namespace display::presenter {
namespace {

constexpr Uint8 kPausedBrightness = 96;  // of 255: the picture while the program is paused

bool EnsureTexture(int width, int height) {
  if (data.texture && data.textureW == width && data.textureH == height) return true;
  if (data.texture) SDL_DestroyTexture(data.texture);
  data.texture = SDL_CreateTexture(data.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  data.textureW = data.texture ? width : 0;
  data.textureH = data.texture ? height : 0;
  return data.texture != nullptr;
}

// The texture's whole-scale factor: SDL's software renderer stretches pixel by pixel at several times
// the cost of a copy, so there the picture is uploaded already at its whole scale and drawn 1:1.
int UploadFactor(const Layout& layout) {
  return data.keepsPicture && IsWholeScale(layout) && layout.scale >= 2 ? static_cast<int>(layout.scale) : 1;
}

// A pixel of the primary as the texture holds it (B, G, R, unused).
template <int kBytes>
uint32_t PixelAt(const uint8_t* from) {
  uint32_t pixel = 0;
  std::memcpy(&pixel, from, kBytes);
  return pixel;
}

// One row of the primary into the texture, each pixel `factor` times, then the row repeated `factor`
// times; 3-byte pixels are widened. Twice, the common case, goes two pixels to a store.
template <int kBytes>
void WidenRow(const uint8_t* from, int width, int factor, uint8_t* to, int pitch) {
  if (factor == 2) {
    int x = 0;
#ifdef __SSE2__
    // Four pixels at a time, each written twice: most of the intro's present.
    if (kBytes == 4) {
      for (; x + 4 <= width; x += 4) {
        const auto* in = reinterpret_cast<const __m128i*>(from + static_cast<std::ptrdiff_t>(x) * 4);
        auto* out = reinterpret_cast<__m128i*>(to + static_cast<std::ptrdiff_t>(x) * 8);
        const __m128i four = _mm_loadu_si128(in);
        _mm_storeu_si128(out, _mm_unpacklo_epi32(four, four));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi32(four, four));
      }
    }
#endif
    for (; x < width; ++x) {
      const uint64_t pixel = PixelAt<kBytes>(from + static_cast<std::ptrdiff_t>(x) * kBytes);
      const uint64_t pair = pixel | pixel << 32;
      std::memcpy(to + static_cast<std::ptrdiff_t>(x) * 8, &pair, 8);
    }
  } else {
    auto* out = reinterpret_cast<uint32_t*>(to);
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = PixelAt<kBytes>(from + static_cast<std::ptrdiff_t>(x) * kBytes);
      for (int k = 0; k < factor; ++k) *out++ = pixel;
    }
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * factor * 4;
  for (int k = 1; k < factor; ++k) std::memcpy(to + static_cast<std::ptrdiff_t>(k) * pitch, to, rowBytes);
}

// `area` of the primary into the texture, at `factor` times its size there.
bool Upload(const IDirectDrawSurface& surface, const SDL_Rect& area, int factor) {
  const int bytes = surface.BytesPerPixel();
  const uint8_t* first = surface.Memory() + static_cast<std::ptrdiff_t>(area.y) * surface.Pitch() + area.x * bytes;
  if (bytes == 4 && factor == 1) return SDL_UpdateTexture(data.texture, &area, first, surface.Pitch()) == 0;
  const SDL_Rect scaled{area.x * factor, area.y * factor, area.w * factor, area.h * factor};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(data.texture, &scaled, &pixels, &pitch) != 0) return false;
  for (int y = 0; y < area.h; ++y) {
    const uint8_t* from = first + static_cast<std::ptrdiff_t>(y) * surface.Pitch();
    uint8_t* to = static_cast<uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * factor * pitch;
    if (bytes == 4) {
      WidenRow<4>(from, area.w, factor, to, pitch);
    } else {
      WidenRow<3>(from, area.w, factor, to, pitch);
    }
  }
  SDL_UnlockTexture(data.texture);
  return true;
}

// The part of the primary this present shows anew: only what changed where the renderer keeps its
// picture and the scale is whole, so a small change costs a small present.
SDL_Rect PresentedArea(const IDirectDrawSurface& surface, const Layout& layout, bool wholeOutput) {
  const SDL_Rect whole{0, 0, surface.Width(), surface.Height()};
  if (wholeOutput || !data.keepsPicture || !IsWholeScale(layout)) return whole;
  SDL_Rect changed{data.changed.left, data.changed.top, data.changed.right - data.changed.left,
                   data.changed.bottom - data.changed.top};
  SDL_Rect area{};
  return SDL_IntersectRect(&changed, &whole, &area) ? area : whole;
}

// Between whole scales the picture goes nearest-neighbour to the next whole scale above, then
// linearly down to its place: sharp, without pixels of uneven widths. Below 1 it shrinks linearly.
// The texture to draw at the layout's place.
SDL_Texture* ScaledPicture(const Layout& layout) {
  const int factor = static_cast<int>(std::ceil(layout.scale));
  if (IsWholeScale(layout) || factor < 2) {
    SDL_SetTextureScaleMode(data.texture, IsWholeScale(layout) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return data.texture;
  }
  const int width = data.primary->Width() * factor, height = data.primary->Height() * factor;
  if (data.sharp == nullptr || data.sharpW != width || data.sharpH != height) {
    if (data.sharp) SDL_DestroyTexture(data.sharp);
    data.sharp = SDL_CreateTexture(data.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
    data.sharpW = data.sharp ? width : 0;
    data.sharpH = data.sharp ? height : 0;
    if (data.sharp == nullptr) return data.texture;
    SDL_SetTextureScaleMode(data.sharp, SDL_ScaleModeLinear);
  }
  SDL_SetTextureScaleMode(data.texture, SDL_ScaleModeNearest);
  SDL_SetRenderTarget(data.renderer, data.sharp);
  SDL_RenderCopy(data.renderer, data.texture, nullptr, nullptr);
  SDL_SetRenderTarget(data.renderer, nullptr);
  return data.sharp;
}

void ApplyCursor() {
  const int wanted = SystemCursorShowCount() < 0 ? SDL_DISABLE : SDL_ENABLE;
  if (wanted == data.cursorState) return;
  SDL_ShowCursor(wanted);
  data.cursorState = wanted;
}

}  // namespace

void Present(bool paused) {
  if (data.window == nullptr) return;
  ApplyCursor();
  if (paused != data.dimmed) {
    data.dimmed = !data.dimmed;
    MarkAllChanged();
  }
  if (!data.dirty || data.primary == nullptr || data.primary->IsLocked()) return;
  const Clock::time_point now = Clock::now();
  if (now - data.lastPresent < data.refresh) return;
  data.lastPresent = now;
  const bool wholeOutput = data.wholeChanged;
  data.dirty = false;
  data.wholeChanged = false;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(data.renderer, &outW, &outH);
  const Layout layout = LayoutFor(outW, outH, data.gameW, data.gameH);
  const int factor = UploadFactor(layout);
  const IDirectDrawSurface& primary = *data.primary;
  const bool freshTexture = data.texture == nullptr || data.textureW != primary.Width() * factor ||
                            data.textureH != primary.Height() * factor;
  if (!EnsureTexture(primary.Width() * factor, primary.Height() * factor)) return;
  // Paused, the word lies over the picture: each present draws both whole. A new texture holds
  // nothing yet: it takes the whole picture too.
  const SDL_Rect area = PresentedArea(primary, layout, wholeOutput || data.dimmed || freshTexture);
  if (!Upload(primary, area, factor)) return;
  const bool whole = area.w == data.primary->Width() && area.h == data.primary->Height();
  if (whole) {
    // Black only where the picture does not reach: clearing the whole output first would write
    // every covered pixel twice.
    const SDL_Rect borders[] = {{0, 0, outW, layout.y},
                                {0, layout.y + layout.h, outW, outH - layout.y - layout.h},
                                {0, layout.y, layout.x, layout.h},
                                {layout.x + layout.w, layout.y, outW - layout.x - layout.w, layout.h}};
    SDL_Rect visible[4];
    int count = 0;
    for (const SDL_Rect& border : borders) {
      if (border.w > 0 && border.h > 0) visible[count++] = border;
    }
    if (count > 0) {
      SDL_SetRenderDrawColor(data.renderer, 0, 0, 0, 255);
      SDL_RenderFillRects(data.renderer, visible, count);
    }
  }
  const SDL_Rect target = whole ? SDL_Rect{layout.x, layout.y, layout.w, layout.h}
                                : SDL_Rect{layout.x + static_cast<int>(area.x * layout.scale),
                                           layout.y + static_cast<int>(area.y * layout.scale),
                                           static_cast<int>(area.w * layout.scale),
                                           static_cast<int>(area.h * layout.scale)};
  // Paused, the picture is darkened as it is drawn; the primary itself stays as the game left it.
  const Uint8 brightness = data.dimmed ? kPausedBrightness : 255;
  SDL_SetTextureColorMod(data.texture, brightness, brightness, brightness);
  SDL_Texture* picture = ScaledPicture(layout);
  const SDL_Rect source{area.x * factor, area.y * factor, area.w * factor, area.h * factor};
  SDL_RenderCopy(data.renderer, picture, picture == data.texture ? &source : nullptr, &target);
  if (data.dimmed) DrawPausedWord(layout);
  ShowOutput(whole ? SDL_Rect{0, 0, outW, outH} : target);
  ++data.presents;
}

// When the pump must next run for a present: a changed primary waits for the next refresh.
Clock::time_point PresentDue() {
  if (data.window == nullptr || !data.dirty || data.primary == nullptr) return Clock::time_point::max();
  return data.lastPresent + data.refresh;
}

// Where no window manager runs, SDL's full-screen request reaches nobody and SDL then takes the
// window for the size it asked: the picture is drawn for a screen-sized window into the small one.

void MarkAllChanged() {
  data.dirty = true;
  data.wholeChanged = true;
}

}  // namespace display::presenter

using display::presenter::data;
using display::presenter::MarkAllChanged;

namespace display::internal {

void ShowSurface(IDirectDrawSurface* primary) {
  data.primary = primary;
  MarkAllChanged();
}

void MarkDirty(const RECT* area) {
  if (area == nullptr) {
    MarkAllChanged();
  } else if (area->right > area->left && area->bottom > area->top) {
    data.changed = data.dirty && !data.wholeChanged
                       ? RECT{std::min(data.changed.left, area->left), std::min(data.changed.top, area->top),
                              std::max(data.changed.right, area->right), std::max(data.changed.bottom, area->bottom)}
                       : *area;
    data.dirty = true;
  }
}


}  // namespace display::internal

int DisplayPresentCount() { return data.presents; }
void DisplayPresent(bool paused) { display::presenter::Present(paused); }
std::chrono::steady_clock::time_point DisplayPresentDue() { return display::presenter::PresentDue(); }
