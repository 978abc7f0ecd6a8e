// SPDX-License-Identifier: GPL-2.0-or-later
// The display stand-in's device and surfaces: plain memory with a wide pitch, whole-surface locks,
// checked rectangles, and the copies and fills the game asks for.
#include "platform/display/display.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "platform/display/display_blit.h"
#include "platform/display/display_internal.h"

namespace {

// Keeps surfaces as heap memory and runs fills and copies on them, for a device that a back end
// starts and stops. DirectDrawCreate comes first, SetDisplayMode then fixes size and depth, and
// only after that can CreateSurface succeed. Copies are checked by CopyRefused and ResolveRect
// before CopyFrom chooses a pixel loop. Writes to the primary go through Changed, which marks the
// area for the window. Device and surfaces point at each other, so the Release of either one
// unhooks the other.
constexpr uint32_t kRedMask = 0xFF0000;
constexpr uint32_t kGreenMask = 0x00FF00;
constexpr uint32_t kBlueMask = 0x0000FF;
constexpr int kPitchAlign = 64;
constexpr int kMaxSurfaceSide = 16384;  // larger requests are refused rather than allocated

// Rows are padded to a multiple of 64 bytes and always wider than their pixels, so code that
// steps rows by width x bytes per pixel instead of the pitch shows its fault at once.
int PitchFor(int width, int bytesPerPixel) {
  const int rowBytes = width * bytesPerPixel;
  // Rounds up to the next multiple of 64: 100 pixels of 3 bytes are 300 bytes and give 320. A row
  // that already fits exactly, such as 640 x 4 = 2560, gets another 64 and becomes 2624.
  int pitch = (rowBytes + kPitchAlign - 1) / kPitchAlign * kPitchAlign;
  if (pitch == rowBytes) pitch += kPitchAlign;
  return pitch;
}

RECT WholeOf(const IDirectDrawSurface& surface) { return RECT{0, 0, surface.Width(), surface.Height()}; }

// A rectangle (or the whole surface for null) that lies inside the surface and is not empty.
bool ResolveRect(const RECT* rect, const IDirectDrawSurface& surface, RECT* out) {
  *out = rect ? *rect : WholeOf(surface);
  // Right and bottom are exclusive, so they may equal the surface's size. The rectangle is
  // refused, not clipped, when it reaches outside.
  return out->left >= 0 && out->top >= 0 && out->left < out->right && out->top < out->bottom &&
         out->right <= surface.Width() && out->bottom <= surface.Height();
}

int RectWidth(const RECT& r) { return r.right - r.left; }
int RectHeight(const RECT& r) { return r.bottom - r.top; }

// The comparisons are strict because the far edges are exclusive: columns 0 to 10 and 10 to 20
// touch but share no pixel.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

displayblit::PixelArea AreaOf(IDirectDrawSurface& surface, const RECT& r) {
  // The area keeps the surface's full pitch, so stepping to the next row skips the pixels beside
  // the rectangle as well as the padding.
  uint8_t* first = surface.Memory() + static_cast<std::ptrdiff_t>(r.top) * surface.Pitch() +
                   static_cast<std::ptrdiff_t>(r.left) * surface.BytesPerPixel();
  return displayblit::PixelArea{first, surface.Pitch(), RectWidth(r), RectHeight(r)};
}

// A copy of an area, for keyed and stretching copies within one surface whose rectangles overlap.
displayblit::PixelArea Snapshot(const displayblit::PixelArea& area, int bytesPerPixel) {
  // One buffer serves every call, so a returned area is valid only until the next Snapshot, which
  // may move or overwrite it.
  static std::vector<uint8_t> scratch;
  const int rowBytes = area.width * bytesPerPixel;
  scratch.resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(area.height));
  displayblit::PixelArea copy{scratch.data(), rowBytes, area.width, area.height};
  displayblit::CopyRows(copy, area, bytesPerPixel);
  return copy;
}

void DescribeFormat(DDPIXELFORMAT* format, int bytesPerPixel) {
  *format = DDPIXELFORMAT{};
  format->dwRGBBitCount = static_cast<uint32_t>(bytesPerPixel * 8);
  format->dwRBitMask = kRedMask;
  format->dwGBitMask = kGreenMask;
  format->dwBBitMask = kBlueMask;
}

bool SizedRight(const DDSURFACEDESC* desc) { return desc != nullptr && desc->dwSize == sizeof(DDSURFACEDESC); }

}  // namespace

IDirectDrawSurface::~IDirectDrawSurface() { delete[] memory_; }

uint32_t IDirectDrawSurface::PixelAt(int x, int y) const {
  // Outside the surface the answer is 0, which a caller cannot tell from a pixel whose value is 0.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return displayblit::ReadPixel(memory_ + static_cast<std::ptrdiff_t>(y) * pitch_ + x * bytesPerPixel_, bytesPerPixel_);
}

void IDirectDrawSurface::Changed(const RECT* area) {
  // Off-screen surfaces have nothing to present. The device is tested too, because a primary that
  // outlives its device has a null device_.
  if (primary_ && device_ != nullptr && device_->windowOpen_) display::internal::MarkDirty(area);
}

HRESULT IDirectDrawSurface::Lock(RECT* rect, DDSURFACEDESC* desc, uint32_t, void*) {
  if (rect != nullptr || !SizedRight(desc)) return DDERR_INVALIDPARAMS;
  if (locked_) return DDERR_SURFACEBUSY;
  // Asked only once the arguments are good and the surface is free; a refusal here leaves the
  // surface unlocked and the description untouched.
  if (backEnd_->lockFails(this)) return DDERR_GENERIC;
  // This resets the whole description, so lpSurface has to be filled in afterwards.
  GetSurfaceDesc(desc);
  desc->lpSurface = memory_;
  locked_ = true;
  return DD_OK;
}

HRESULT IDirectDrawSurface::Unlock(void*) {
  if (!locked_) return DDERR_NOTLOCKED;
  locked_ = false;
  // The lock does not record which pixels the caller wrote, so the whole surface counts as
  // changed.
  Changed();
  return DD_OK;
}

HRESULT IDirectDrawSurface::Blt(RECT* dstRect, IDirectDrawSurface* src, RECT* srcRect, uint32_t flags, DDBLTFX* fx) {
  // Fills are handled before src is looked at, so a null source is fine here.
  if (flags & DDBLT_COLORFILL) {
    if (fx == nullptr || fx->dwSize != sizeof(DDBLTFX)) return DDERR_INVALIDPARAMS;
    if (locked_) return DDERR_SURFACEBUSY;
    RECT area;
    if (!ResolveRect(dstRect, *this, &area)) return DDERR_INVALIDRECT;
    displayblit::Fill(AreaOf(*this, area), bytesPerPixel_, fx->dwFillColor);
    Changed(&area);
    return DD_OK;
  }
  const bool keyed = (flags & DDBLT_KEYSRC) != 0;
  // Must run before the rectangles are resolved, since that dereferences src and this check turns
  // a null one away. DD_OK is 0, so only a refusal returns.
  if (const HRESULT refused = CopyRefused(src, keyed)) return refused;
  RECT to, from;
  if (!ResolveRect(dstRect, *this, &to) || !ResolveRect(srcRect, *src, &from)) return DDERR_INVALIDRECT;
  return CopyFrom(to, src, from, keyed);
}

HRESULT IDirectDrawSurface::BltFast(uint32_t x, uint32_t y, IDirectDrawSurface* src, RECT* srcRect, uint32_t flags) {
  const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0;
  if (const HRESULT refused = CopyRefused(src, keyed)) return refused;
  RECT from;
  if (!ResolveRect(srcRect, *src, &from)) return DDERR_INVALIDRECT;
  // Compared while still unsigned: 0xFFFFFFFF would become -1 after the cast and could slip past
  // the right-edge test below. A position equal to the width passes here but fails there, because
  // the source is at least one pixel wide.
  if (x > static_cast<uint32_t>(width_) || y > static_cast<uint32_t>(height_)) return DDERR_INVALIDRECT;
  const RECT to{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x) + RectWidth(from),
                static_cast<int32_t>(y) + RectHeight(from)};
  // On a 640-wide surface, x = 600 with a 50-wide source ends at 650 and is refused; nothing is
  // clipped.
  if (to.right > width_ || to.bottom > height_) return DDERR_INVALIDRECT;
  return CopyFrom(to, src, from, keyed);
}

// Why a copy from src cannot take place (DD_OK when it can): no source, another depth, a keyed copy
// from a surface without a key, or a locked surface on either side.
HRESULT IDirectDrawSurface::CopyRefused(const IDirectDrawSurface* src, bool keyed) const {
  if (src == nullptr || src->bytesPerPixel_ != bytesPerPixel_) return DDERR_INVALIDPARAMS;
  if (keyed && !src->hasKey_) return DDERR_INVALIDPARAMS;
  if (locked_ || src->locked_) return DDERR_SURFACEBUSY;
  return DD_OK;
}

HRESULT IDirectDrawSurface::CopyFrom(const RECT& dst, IDirectDrawSurface* src, const RECT& srcArea, bool keyed) {
  const displayblit::PixelArea to = AreaOf(*this, dst);
  displayblit::PixelArea from = AreaOf(*src, srcArea);
  const bool sameSize = to.width == from.width && to.height == from.height;
  // The plain copy takes no snapshot, so overlapping rectangles within one surface are left to
  // CopyRows.
  if (sameSize && !keyed) {
    displayblit::CopyRows(to, from, bytesPerPixel_);
  } else {
    // Without the snapshot these loops could read source pixels they had already overwritten.
    // Areas that do not overlap skip the extra copy.
    if (src == this && Overlap(dst, srcArea)) from = Snapshot(from, bytesPerPixel_);
    if (sameSize) {
      displayblit::CopyKeyedRows(to, from, bytesPerPixel_, src->key_);
    } else {
      displayblit::Stretch(to, from, bytesPerPixel_, keyed, src->key_);
    }
  }
  Changed(&dst);
  return DD_OK;
}

HRESULT IDirectDrawSurface::SetColorKey(uint32_t flags, DDCOLORKEY* key) {
  if ((flags & DDCKEY_SRCBLT) == 0) return DDERR_INVALIDPARAMS;
  hasKey_ = key != nullptr;  // a null key takes the key away
  // Only the low value is kept, so the key is a single colour and not a range.
  key_ = key ? key->dwColorSpaceLowValue : 0;
  return DD_OK;
}

HRESULT IDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* desc) {
  if (!SizedRight(desc)) return DDERR_INVALIDPARAMS;
  *desc = DDSURFACEDESC{};
  // The reset above also cleared the size, which must be restored for the description to pass
  // SizedRight when it is used again.
  desc->dwSize = sizeof(DDSURFACEDESC);
  desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc->dwWidth = static_cast<uint32_t>(width_);
  desc->dwHeight = static_cast<uint32_t>(height_);
  desc->lPitch = pitch_;
  DescribeFormat(&desc->ddpfPixelFormat, bytesPerPixel_);
  desc->ddsCaps.dwCaps = caps_;
  return DD_OK;
}

uint32_t IDirectDrawSurface::Release() {
  // The device drops its pointers while the surface still exists. device_ is null when the device
  // was released first, and then there is no list to leave.
  if (device_ != nullptr) device_->Forget(this);
  backEnd_->surfaceGone(this);
  delete this;
  return 0;
}

IDirectDraw::~IDirectDraw() = default;

bool IDirectDraw::HasWindowBackEnd() const { return backEnd_ == &display::kReal; }

HRESULT IDirectDraw::SetCooperativeLevel(HWND, uint32_t) { return DD_OK; }

HRESULT IDirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
  if (bitsPerPixel != 24 && bitsPerPixel != 32) return DDERR_UNSUPPORTEDMODE;
  if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return DDERR_INVALIDPARAMS;
  const int depth = static_cast<int>(bitsPerPixel);
  bool windowOpen = false;
  // The back end returns the depth surfaces will use, which need not be the one asked for; 0 means
  // it refused. Size and depth are stored only after this succeeds, so a refused mode keeps the
  // previous ones.
  const int surfaceDepth = backEnd_->setMode(static_cast<int>(width), static_cast<int>(height), depth, &windowOpen);
  if (surfaceDepth == 0) return DDERR_UNSUPPORTEDMODE;
  // Only ever raised here, so a later mode change that reports no window does not forget one
  // already open.
  if (windowOpen) windowOpen_ = true;
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  bitsPerPixel_ = surfaceDepth;
  display::internal::NoteGameSize(width_, height_);
  return DD_OK;
}

HRESULT IDirectDraw::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, void*) {
  if (surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (!SizedRight(desc) || (desc->dwFlags & DDSD_CAPS) == 0) return DDERR_INVALIDPARAMS;
  if (bitsPerPixel_ == 0) return DDERR_GENERIC;  // no display mode yet
  const bool primary = (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0;
  if (primary && primary_ != nullptr) return DDERR_GENERIC;
  // The primary takes the display mode's size, and any width or height in the description is
  // ignored for it.
  int width = width_, height = height_;
  if (!primary) {
    // Both flags are required: a width without a height is refused.
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    if (desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > kMaxSurfaceSide ||
        desc->dwHeight > kMaxSurfaceSide) {
      return DDERR_INVALIDPARAMS;
    }
    width = static_cast<int>(desc->dwWidth);
    height = static_cast<int>(desc->dwHeight);
  }
  if (!backEnd_->surfaceMayBeMade()) return DDERR_GENERIC;
  const int bytesPerPixel = bitsPerPixel_ / 8;
  const int pitch = PitchFor(width, bytesPerPixel);
  // The trailing parentheses zero the memory, so a new surface starts with all pixels 0. nothrow
  // turns a failed allocation into a null that can be reported as an error code. At 640 x 480 with
  // 4 bytes the block is 2624 x 480 = 1259520 bytes.
  uint8_t* memory = new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * static_cast<size_t>(height)]();
  if (memory == nullptr) return DDERR_OUTOFMEMORY;

  auto* made = new IDirectDrawSurface();
  made->device_ = this;
  made->backEnd_ = backEnd_;
  made->memory_ = memory;
  made->width_ = width;
  made->height_ = height;
  made->pitch_ = pitch;
  made->bytesPerPixel_ = bytesPerPixel;
  made->primary_ = primary;
  made->caps_ = desc->ddsCaps.dwCaps | (primary ? 0 : DDSCAPS_SYSTEMMEMORY);
  surfaces_.push_back(made);
  if (primary) {
    primary_ = made;
    // With a window already open, the new primary becomes the surface it shows.
    if (windowOpen_) display::internal::ShowSurface(made);
  }
  *surface = made;
  return DD_OK;
}

void IDirectDraw::Forget(IDirectDrawSurface* surface) {
  surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
  if (surface == primary_) {
    primary_ = nullptr;
    // The window must let go of the primary here, before Release frees the memory.
    if (windowOpen_) display::internal::ShowSurface(nullptr);
  }
}

uint32_t IDirectDraw::Release() {
  // Surfaces still alive outlive the device: they stay valid memory until their own Release.
  for (IDirectDrawSurface* surface : surfaces_) surface->device_ = nullptr;
  // Emptied after the surfaces are detached; their later Release then skips Forget and does not
  // touch the deleted device.
  surfaces_.clear();
  primary_ = nullptr;
  if (windowOpen_) display::internal::CloseWindow();
  // Cleared only if it still names this device, so releasing an older one does not unregister its
  // successor.
  if (display::internal::CurrentDevice() == this) display::internal::SetCurrentDevice(nullptr);
  backEnd_->stop();
  delete this;
  return 0;
}

HRESULT DirectDrawCreate(void*, IDirectDraw** device, void*) {
  if (device == nullptr) return DDERR_INVALIDPARAMS;
  *device = nullptr;
  const display::BackEnd& backEnd = display::Installed();
  // The back end is handed the current device, if any, and may refuse to start. The caller's
  // pointer is already null by then.
  if (!backEnd.start(display::internal::CurrentDevice())) return DDERR_GENERIC;
  auto* made = new IDirectDraw();
  // Remembered per device and copied into its surfaces, so they keep using this back end whichever
  // one is installed later.
  made->backEnd_ = &backEnd;
  display::internal::SetCurrentDevice(made);
  *device = made;
  return DD_OK;
}
