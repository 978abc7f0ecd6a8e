// SPDX-License-Identifier: GPL-2.0-or-later
// CAviSurface: one AVI file's video stream played frame by frame into a display surface of its own.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/display/display.h"
#include "platform/video/vfw.h"

// Result of the copies and of SetSourceColorKey for an object whose file or set-up failed.
constexpr HRESULT kNoVideoSurface = DDERR_GENERIC;

class CAviSurface {
 public:
  // Opens the file's video stream and sets up its decoder for the device's pixel format. Always
  // yields an object; on failure it logs "AVI file not found. %s" or "AVI Init failed" and is failed.
  CAviSurface(const char* fileName, IDirectDraw* device, int loop);
  // Cancels a timer that is still running, then releases everything.
  virtual ~CAviSurface();
  CAviSurface(const CAviSurface&) = delete;
  CAviSurface& operator=(const CAviSurface&) = delete;

  // Starts the periodic timer at the frame period and decodes frame 0; returns the playing flag.
  virtual int Start();
  // Clears the playing flag and cancels the timer (waiting for a running step); returns 1.
  virtual int Stop();
  // -1 when not playing, 0 past the last frame of a video without loop (always for a failed
  // object), 1 after stepping to the next frame.
  virtual int NextFrame();
  // Reads and decodes frame `index` while playing; returns 0.
  virtual int DecodeFrame(int32_t index);

  // The current frame at (x, y) of `destination`, at its own size.
  HRESULT BltFastTo(int32_t x, int32_t y, IDirectDrawSurface* destination);
  // The current frame stretched into `rect` of `destination`.
  HRESULT BltTo(RECT* rect, IDirectDrawSurface* destination);
  // Makes later copies skip pixels of this colour.
  HRESULT SetSourceColorKey(uint32_t colour);

  // The timer's callback; `user` is the CAviSurface.
  static void FrameTimerProc(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t reserved1,
                             uintptr_t reserved2);

  // Read-only views for the graphics object's callers and tests.
  bool Failed() const { return failed; }
  int32_t IsPlaying() const { return playing.load(); }
  int32_t CurrentFrame() const { return currentFrame; }
  int32_t FrameCount() const { return frameCount; }
  uint32_t FramePeriod() const { return framePeriod; }
  uint32_t CompressedBufferSize() const { return compressedBufferSize; }
  const AVISTREAMINFOA& StreamInfo() const { return streamInfo; }
  const BITMAPV4HEADER* OutputFormat() const { return reinterpret_cast<const BITMAPV4HEADER*>(outputFormat); }
  IDirectDrawSurface* VideoSurface() const { return videoSurface; }

 private:
  int SetUpDecoder(IDirectDraw* device);
  void BuildOutputFormat(const DDPIXELFORMAT& pixelFormat, int32_t outputSize);
  // Bytes of a decoded frame: the width rounded up to 4 pixels, times the height and pixel size.
  static uint64_t ImageSize(int32_t width, int32_t height, uint32_t bitsPerPixel);
  void ReleaseAll();
  HRESULT UpdateSurface();
  int32_t DecodedStride() const { return (static_cast<int32_t>(rowLength) + 3) & ~3; }

  std::atomic<int32_t> playing{0};
  int32_t currentFrame = 0;
  int32_t frameCount = 0;
  int32_t loop = 0;
  uint32_t timerId = 0;
  uint32_t framePeriod = 0;
  RECT sourceRect;
  CRITICAL_SECTION frameLock;
  IDirectDrawSurface* videoSurface = nullptr;
  PAVISTREAM stream = nullptr;
  AVISTREAMINFOA streamInfo;
  uint8_t* compressedBuffer = nullptr;
  uint8_t* decodedBuffer = nullptr;
  HIC decompressor = nullptr;
  uint32_t compressedBufferSize = 0;
  uint32_t rowLength = 0;
  uint8_t* inputFormat = nullptr;
  uint8_t* outputFormat = nullptr;
  uint32_t bltFlags = 0;
  uint32_t bltFastFlags = 0;
  bool failed = false;
};
