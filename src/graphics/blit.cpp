// SPDX-License-Identifier: GPL-2.0-or-later
// The two blit functions: the display's Blt, and the same copies done on the CPU through locks.
#include "graphics/blit.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "common/log.h"

namespace {

constexpr const char* kPlainFailure = "Error trying to Blit surface in hardware!!";
constexpr const char* kKeyedFailure = "Error blitting surface in Hardware transperant blitter";
constexpr const char* kKeyLockFailure = "Error trying to lock surface in Hardware blitter";

void PrepareDescription(DDSURFACEDESC& desc) {
  desc = DDSURFACEDESC{};
  desc.dwSize = sizeof(DDSURFACEDESC);
}

HRESULT LockWhole(IDirectDrawSurface* surface, DDSURFACEDESC& desc, uint32_t flags) {
  PrepareDescription(desc);
  HRESULT result;
  do {
    result = surface->Lock(nullptr, &desc, flags, nullptr);
  } while (result == DDERR_WASSTILLDRAWING);
  return result;
}

// The rectangle a copy touches: the given one, or the whole surface for null.
RECT AreaOf(const RECT* rect, int width, int height) { return rect != nullptr ? *rect : RECT{0, 0, width, height}; }

bool Inside(const RECT& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
         r.bottom <= height;
}

void LogFailure(HRESULT result, int32_t transparent, const RECT& destination) {
  if (transparent != 0) {
    LogPrintf("%s", kKeyedFailure);
    return;
  }
  LogPrintf("%s", kPlainFailure);
  if (result == DDERR_INVALIDRECT) {
    LogPrintf("destination is outside surface!");
    LogPrintf("Top : %i, Bot : %i, Left : %u, Right : %i", destination.top, destination.bottom,
              static_cast<unsigned>(destination.left), destination.right);
  }
}

// The value of the key pixel as the display compares it: the 32-bit little-endian value at the pixel,
// cut to the surface's bit count. Bytes past the surface memory count as 0; a key pixel outside the
// surface gives key 0.
uint32_t KeyFromLockedSurface(const DDSURFACEDESC& desc, int32_t bytesPerPixel, int32_t keyX, int32_t keyY) {
  const auto* memory = static_cast<const uint8_t*>(desc.lpSurface);
  const int64_t size = static_cast<int64_t>(desc.lPitch) * desc.dwHeight;
  const int64_t offset = static_cast<int64_t>(keyY) * desc.lPitch + static_cast<int64_t>(keyX) * bytesPerPixel;
  if (memory == nullptr || keyX < 0 || keyY < 0 || offset >= size) return 0;
  uint32_t key = 0;
  for (int64_t i = 0; i < 4 && offset + i < size; ++i) key |= static_cast<uint32_t>(memory[offset + i]) << (8 * i);
  const uint32_t bits = desc.ddpfPixelFormat.dwRGBBitCount;
  if (bits < 32) key &= (1u << bits) - 1u;
  return key;
}

// Locks the source for a moment to read its key pixel; key 0 when it cannot be locked.
uint32_t ReadColourKey(IDirectDrawSurface* source, int32_t bytesPerPixel, int32_t keyX, int32_t keyY) {
  DDSURFACEDESC desc;
  if (LockWhole(source, desc, 0) != DD_OK) {
    LogPrintf("%s", kKeyLockFailure);
    return 0;
  }
  const uint32_t key = KeyFromLockedSurface(desc, bytesPerPixel, keyX, keyY);
  source->Unlock(nullptr);
  return key;
}

HRESULT BltUntilDone(IDirectDrawSurface* destination, RECT* destinationRect, IDirectDrawSurface* source,
                     RECT* sourceRect, uint32_t flags) {
  HRESULT result;
  do {
    result = destination->Blt(destinationRect, source, sourceRect, flags, nullptr);
  } while (result == DDERR_WASSTILLDRAWING);
  return result;
}

// A locked surface's memory, seen as rows of pixels.
struct LockedArea {
  uint8_t* memory;
  int pitch;
  int bytesPerPixel;
  uint8_t* Pixel(int x, int y) const { return memory + static_cast<std::ptrdiff_t>(y) * pitch + x * bytesPerPixel; }
};

bool SamePixel(const uint8_t* pixel, int bytesPerPixel, uint32_t key) {
  uint32_t value = 0;
  for (int i = 0; i < bytesPerPixel; ++i) value |= static_cast<uint32_t>(pixel[i]) << (8 * i);
  return value == key;
}

// Copies `from` onto `to` (nearest neighbour where the sizes differ), skipping key pixels when keyed.
void CopyPixels(const LockedArea& dst, const RECT& to, const LockedArea& src, const RECT& from, bool keyed,
                uint32_t key) {
  const int bpp = dst.bytesPerPixel;
  const int toWidth = to.right - to.left, toHeight = to.bottom - to.top;
  const int fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
  const bool sameSize = toWidth == fromWidth && toHeight == fromHeight;
  for (int row = 0; row < toHeight; ++row) {
    const int sourceRow = from.top + (sameSize ? row : static_cast<int>(int64_t{row} * fromHeight / toHeight));
    uint8_t* out = dst.Pixel(to.left, to.top + row);
    if (sameSize && !keyed) {
      std::memmove(out, src.Pixel(from.left, sourceRow), static_cast<size_t>(toWidth) * bpp);
      continue;
    }
    for (int column = 0; column < toWidth; ++column, out += bpp) {
      const int sourceColumn =
          from.left + (sameSize ? column : static_cast<int>(int64_t{column} * fromWidth / toWidth));
      const uint8_t* in = src.Pixel(sourceColumn, sourceRow);
      if (!keyed || !SamePixel(in, bpp, key)) std::memcpy(out, in, static_cast<size_t>(bpp));
    }
  }
}

// The CPU copy: both surfaces locked, the rectangles checked as the display checks them.
HRESULT CopyOnCpu(IDirectDrawSurface* source, IDirectDrawSurface* destination, RECT* sourceRect,
                  RECT* destinationRect, bool keyed, uint32_t key) {
  DDSURFACEDESC to, from;
  HRESULT result = LockWhole(destination, to, DDLOCK_WAIT);
  if (result != DD_OK) return result;
  const bool sameSurface = source == destination;
  if (!sameSurface) {
    result = LockWhole(source, from, DDLOCK_WAIT);
    if (result != DD_OK) {
      destination->Unlock(nullptr);
      return result;
    }
  } else {
    from = to;
  }
  const RECT toArea = AreaOf(destinationRect, static_cast<int>(to.dwWidth), static_cast<int>(to.dwHeight));
  const RECT fromArea = AreaOf(sourceRect, static_cast<int>(from.dwWidth), static_cast<int>(from.dwHeight));
  const int bpp = static_cast<int>(to.ddpfPixelFormat.dwRGBBitCount / 8);
  if (bpp != static_cast<int>(from.ddpfPixelFormat.dwRGBBitCount / 8)) {
    result = DDERR_INVALIDPARAMS;
  } else if (!Inside(toArea, static_cast<int>(to.dwWidth), static_cast<int>(to.dwHeight)) ||
             !Inside(fromArea, static_cast<int>(from.dwWidth), static_cast<int>(from.dwHeight))) {
    result = DDERR_INVALIDRECT;
  } else {
    LockedArea dst{static_cast<uint8_t*>(to.lpSurface), to.lPitch, bpp};
    LockedArea src{static_cast<uint8_t*>(from.lpSurface), from.lPitch, bpp};
    std::vector<uint8_t> snapshot;
    if (sameSurface) {  // a copy within one surface reads from a snapshot, so overlaps come out whole
      snapshot.assign(src.memory, src.memory + static_cast<size_t>(from.lPitch) * from.dwHeight);
      src.memory = snapshot.data();
    }
    CopyPixels(dst, toArea, src, fromArea, keyed, key);
  }
  if (!sameSurface) source->Unlock(nullptr);
  destination->Unlock(nullptr);
  return result;
}

// The destination rectangle as the failure lines report it (the whole surface for null).
RECT ReportedDestination(IDirectDrawSurface* destination, const RECT* destinationRect) {
  DDSURFACEDESC desc;
  PrepareDescription(desc);
  if (destinationRect == nullptr && destination != nullptr) destination->GetSurfaceDesc(&desc);
  return AreaOf(destinationRect, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight));
}

}  // namespace

void HardwareBlit(IDirectDrawSurface* source, IDirectDrawSurface* destination, int32_t bytesPerPixel,
                  RECT* sourceRect, RECT* destinationRect, int32_t transparent, int32_t keyX, int32_t keyY) {
  if (source == nullptr || destination == nullptr) {
    LogFailure(DDERR_INVALIDPARAMS, transparent, ReportedDestination(destination, destinationRect));
    return;
  }
  uint32_t flags = DDBLT_WAIT;
  if (transparent != 0) {
    DDCOLORKEY key;
    key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = ReadColourKey(source, bytesPerPixel, keyX, keyY);
    source->SetColorKey(DDCKEY_SRCBLT, &key);  // stays on the source after the copy
    flags |= DDBLT_KEYSRC;
  }
  const HRESULT result = BltUntilDone(destination, destinationRect, source, sourceRect, flags);
  if (result != DD_OK) LogFailure(result, transparent, ReportedDestination(destination, destinationRect));
}

void SoftwareBlit(IDirectDrawSurface* source, IDirectDrawSurface* destination, int32_t bytesPerPixel,
                  RECT* sourceRect, RECT* destinationRect, int32_t transparent, int32_t keyX, int32_t keyY) {
  LogPrintf("Entered software blitter!");
  if (source == nullptr || destination == nullptr) {
    LogFailure(DDERR_INVALIDPARAMS, transparent, ReportedDestination(destination, destinationRect));
    return;
  }
  const uint32_t key = transparent != 0 ? ReadColourKey(source, bytesPerPixel, keyX, keyY) : 0;
  const HRESULT result = CopyOnCpu(source, destination, sourceRect, destinationRect, transparent != 0, key);
  if (result != DD_OK) LogFailure(result, transparent, ReportedDestination(destination, destinationRect));
}
