// SPDX-License-Identifier: GPL-2.0-or-later
// CAviSurface: the stream and its decompressor, stepping frame by frame, and the copies to the screen.
#include "video/avi_surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/log.h"

namespace {

constexpr int32_t kOutputHeaderSize = sizeof(BITMAPV4HEADER);  // 108
constexpr uint32_t kTimerResolutionMs = 5;
// No frame buffer is larger than this, whatever the stream header claims.
constexpr uint64_t kMaxBufferBytes = 256u << 20;
constexpr uint32_t kLargestPixelBits = 32;

uint8_t* AllocateZeroed(uint64_t bytes) {
  if (bytes > kMaxBufferBytes) return nullptr;
  return new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]();
}

}  // namespace

CAviSurface::CAviSurface(const char* fileName, IDirectDraw* device, int loopFlag) : loop(loopFlag) {
  AVIFileInit();
  if (AVIStreamOpenFromFileA(&stream, fileName, streamtypeVIDEO, 0, 0, nullptr) != AVIERR_OK) {
    stream = nullptr;
    LogPrintf("AVI file not found. %s", fileName ? fileName : "");
    failed = true;
  } else if (!SetUpDecoder(device)) {
    ReleaseAll();
    LogPrintf("AVI Init failed");
    failed = true;
  }
  InitializeCriticalSection(&frameLock);
  playing = 1;
}

CAviSurface::~CAviSurface() {
  // A timer that is still running would step a destroyed object: cancel it first.
  if (timerId) timeKillEvent(timerId);
  DeleteCriticalSection(&frameLock);
  ReleaseAll();
  AVIFileExit();
}

int CAviSurface::SetUpDecoder(IDirectDraw* device) {
  int32_t formatSize = 0;
  if (AVIStreamReadFormat(stream, 0, nullptr, &formatSize) != AVIERR_OK ||
      formatSize < static_cast<int32_t>(sizeof(BITMAPINFOHEADER)))
    return 0;
  const int32_t outputSize = std::max(formatSize, kOutputHeaderSize);
  inputFormat = AllocateZeroed(static_cast<uint64_t>(formatSize));
  outputFormat = AllocateZeroed(static_cast<uint64_t>(outputSize));
  if (!inputFormat || !outputFormat) return 0;
  AVIStreamReadFormat(stream, 0, inputFormat, &formatSize);
  frameCount = AVIStreamLength(stream);
  AVIStreamInfoA(stream, &streamInfo, sizeof streamInfo);

  const auto* input = reinterpret_cast<const BITMAPINFOHEADER*>(inputFormat);
  // A top-down or empty frame has no surface of its size; a huge one would not fit its buffers.
  if (input->biWidth <= 0 || input->biHeight <= 0) return 0;
  if (ImageSize(input->biWidth, input->biHeight, kLargestPixelBits) > kMaxBufferBytes) return 0;
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = static_cast<uint32_t>(input->biWidth);
  desc.dwHeight = static_cast<uint32_t>(input->biHeight);
  desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE;
  if (!device || device->CreateSurface(&desc, &videoSurface, nullptr) != DD_OK) {
    videoSurface = nullptr;
    return 0;
  }
  DDSURFACEDESC surface{};
  surface.dwSize = sizeof surface;
  videoSurface->GetSurfaceDesc(&surface);
  std::memcpy(outputFormat, inputFormat, static_cast<size_t>(formatSize));
  BuildOutputFormat(surface.ddpfPixelFormat, outputSize);

  const auto* output = reinterpret_cast<const BITMAPINFOHEADER*>(outputFormat);
  const uint64_t wholeFrame = static_cast<uint64_t>(input->biWidth) * input->biHeight * (input->biBitCount / 8);
  const uint64_t compressedSize = streamInfo.dwSuggestedBufferSize ? streamInfo.dwSuggestedBufferSize : wholeFrame;
  compressedBufferSize = static_cast<uint32_t>(std::min<uint64_t>(compressedSize, UINT32_MAX));
  decompressor = ICLocate(ICTYPE_VIDEO, streamInfo.fccHandler, input, output, ICMODE_DECOMPRESS);
  compressedBuffer = AllocateZeroed(compressedSize);
  decodedBuffer = AllocateZeroed(ImageSize(input->biWidth, input->biHeight, output->biBitCount));
  if (!decompressor || !compressedBuffer || !decodedBuffer) return 0;
  rowLength = static_cast<uint32_t>(output->biBitCount / 8 * input->biWidth);
  ICSendMessage(decompressor, ICM_DECOMPRESS_BEGIN, reinterpret_cast<uintptr_t>(input),
                reinterpret_cast<uintptr_t>(output));
  // Milliseconds per frame, rounded to the nearest; a rate of 0 leaves the video to hand stepping.
  const uint32_t scale = streamInfo.dwScale, rate = streamInfo.dwRate;
  framePeriod = rate ? (scale * 1000u + rate / 2) / rate : 0;
  sourceRect = RECT{0, 0, input->biWidth, input->biHeight};
  return 1;
}

uint64_t CAviSurface::ImageSize(int32_t width, int32_t height, uint32_t bitsPerPixel) {
  const auto paddedWidth = static_cast<uint64_t>((static_cast<int64_t>(width) + 3) & ~int64_t{3});
  return paddedWidth * static_cast<uint64_t>(height) * (bitsPerPixel / 8);
}

void CAviSurface::BuildOutputFormat(const DDPIXELFORMAT& pixelFormat, int32_t outputSize) {
  auto* v4 = reinterpret_cast<BITMAPV4HEADER*>(outputFormat);
  BITMAPINFOHEADER& header = v4->info;
  header.biSize = static_cast<uint32_t>(outputSize);
  header.biBitCount = static_cast<uint16_t>(pixelFormat.dwRGBBitCount);
  header.biCompression = pixelFormat.dwRGBBitCount == 24 ? BI_RGB : BI_BITFIELDS;
  header.biClrUsed = 0;
  v4->bV4RedMask = pixelFormat.dwRBitMask;
  v4->bV4GreenMask = pixelFormat.dwGBitMask;
  v4->bV4BlueMask = pixelFormat.dwBBitMask;
  v4->bV4AlphaMask = pixelFormat.dwRGBAlphaBitMask;
  // Stored in 32 bits as the header has it; a size that does not fit finds no decompressor.
  const uint64_t image = ImageSize(header.biWidth, header.biHeight, header.biBitCount);
  header.biSizeImage = image <= kMaxBufferBytes ? static_cast<uint32_t>(image) : 0;
}

void CAviSurface::ReleaseAll() {
  if (decompressor) {
    ICSendMessage(decompressor, ICM_DECOMPRESS_END, 0, 0);
    ICClose(decompressor);
    decompressor = nullptr;
  }
  if (videoSurface) {
    videoSurface->Release();
    videoSurface = nullptr;
  }
  delete[] inputFormat;
  delete[] outputFormat;
  delete[] compressedBuffer;
  delete[] decodedBuffer;
  inputFormat = outputFormat = compressedBuffer = decodedBuffer = nullptr;
  if (stream) {
    AVIStreamRelease(stream);
    stream = nullptr;
  }
}

int CAviSurface::Start() {
  if (failed) return 0;
  if (timerId) timeKillEvent(timerId);  // a second Start replaces the running timer
  // Holding the frame lock keeps the timer's first step from running alongside the decode of frame 0.
  EnterCriticalSection(&frameLock);
  timerId =
      timeSetEvent(framePeriod, kTimerResolutionMs, FrameTimerProc, reinterpret_cast<uintptr_t>(this), TIME_PERIODIC);
  playing = timerId != 0;
  DecodeFrame(0);
  LeaveCriticalSection(&frameLock);
  return playing;
}

int CAviSurface::Stop() {
  playing = 0;
  if (timerId) timeKillEvent(timerId);  // returns once a running step has finished
  timerId = 0;
  return 1;
}

int CAviSurface::NextFrame() {
  if (failed) return 0;  // ends the intro at once; nothing to step
  if (!playing) return -1;
  ++currentFrame;
  if (currentFrame >= frameCount) {
    if (!loop) {
      currentFrame = frameCount;  // asked again, the video stays ended
      return 0;
    }
    currentFrame = 0;
  }
  DecodeFrame(currentFrame);
  return 1;
}

int CAviSurface::DecodeFrame(int32_t index) {
  if (!playing || failed) return 0;
  if (index >= 0 && index < frameCount) {
    // The byte count is not needed: the decompressor knows what the read put into the buffer.
    AVIStreamRead(stream, index, 1, compressedBuffer,
                  static_cast<int32_t>(std::min<uint32_t>(compressedBufferSize, INT32_MAX)), nullptr, nullptr);
    EnterCriticalSection(&frameLock);
    ICDecompress(decompressor, 0, reinterpret_cast<const BITMAPINFOHEADER*>(inputFormat), compressedBuffer,
                 reinterpret_cast<const BITMAPINFOHEADER*>(outputFormat), decodedBuffer);
    LeaveCriticalSection(&frameLock);
  }
  return 0;
}

HRESULT CAviSurface::UpdateSurface() {
  if (!videoSurface || !decodedBuffer) return kNoVideoSurface;
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  const HRESULT locked = videoSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
  if (locked != DD_OK) return locked;
  auto* surface = static_cast<uint8_t*>(desc.lpSurface);
  const int32_t height = sourceRect.bottom;
  const size_t stride = static_cast<size_t>(DecodedStride());
  EnterCriticalSection(&frameLock);
  // The decoded frame runs bottom-up: its last row in memory is the picture's top row.
  for (int32_t i = 0; i < height; ++i)
    std::memcpy(surface + static_cast<ptrdiff_t>(i) * desc.lPitch,
                decodedBuffer + static_cast<size_t>(height - 1 - i) * stride, rowLength);
  LeaveCriticalSection(&frameLock);
  return videoSurface->Unlock(desc.lpSurface);
}

HRESULT CAviSurface::BltFastTo(int32_t x, int32_t y, IDirectDrawSurface* destination) {
  if (!destination) return DDERR_INVALIDPARAMS;
  const HRESULT updated = UpdateSurface();
  if (updated != DD_OK) return updated;
  return destination->BltFast(static_cast<uint32_t>(x), static_cast<uint32_t>(y), videoSurface, &sourceRect,
                              bltFastFlags | DDBLTFAST_WAIT);
}

HRESULT CAviSurface::BltTo(RECT* rect, IDirectDrawSurface* destination) {
  if (!destination) return DDERR_INVALIDPARAMS;
  const HRESULT updated = UpdateSurface();
  if (updated != DD_OK) return updated;
  return destination->Blt(rect, videoSurface, &sourceRect, bltFlags | DDBLT_WAIT, nullptr);
}

HRESULT CAviSurface::SetSourceColorKey(uint32_t colour) {
  if (!videoSurface) return kNoVideoSurface;
  bltFlags = DDBLT_KEYSRC;
  bltFastFlags = DDBLTFAST_SRCCOLORKEY;
  DDCOLORKEY key;
  key.dwColorSpaceLowValue = colour;
  key.dwColorSpaceHighValue = colour;
  return videoSurface->SetColorKey(DDCKEY_SRCBLT, &key);
}

void CAviSurface::FrameTimerProc(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t) {
  auto* video = reinterpret_cast<CAviSurface*>(user);
  // The whole step under the frame lock, so it never overlaps the decode that Start does.
  EnterCriticalSection(&video->frameLock);
  video->NextFrame();
  LeaveCriticalSection(&video->frameLock);
}
