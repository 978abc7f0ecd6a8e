// SPDX-License-Identifier: GPL-2.0-or-later
// Writes small AVI videos from frames of pixels: test fixtures and the game's shipped videos.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class AviCodec {
  kRawDib,           // uncompressed 24-bit bottom-up DIB (BI_RGB), rows padded to 4 bytes
  kMicrosoftVideo1,  // "CRAM", 16-bit
  kCinepak,          // "cvid"
  kMotionJpeg,       // "MJPG"
};

// Key frames of Microsoft Video 1 and Cinepak at the encoder's own interval (Cinepak: every 12th).
constexpr int kEncoderKeyFrames = 0;

// Writes `path` (a host path, written as given) holding one video stream of `frames`, each
// width x height pixels as top-down rows of blue, green, red bytes (width * 3 bytes a row, no
// padding), at `framesPerSecond` (stream scale 1, rate framesPerSecond). Microsoft Video 1 and
// Cinepak need a width and height that are multiples of 4; they store a key frame every
// `keyFrameInterval` frames (1: every frame is one) or at the encoder's own interval, the first
// frame always one; the other codecs store only key frames. The same frames give the same bytes
// every time. Returns false (and a reason in *error when given) for bad arguments, a codec FFmpeg
// lacks or a file that cannot be written; a partial file is removed.
bool WriteAviFile(const std::string& path, AviCodec codec, int width, int height, int framesPerSecond,
                  const std::vector<std::vector<uint8_t>>& framesBgr24, std::string* error = nullptr,
                  int keyFrameInterval = kEncoderKeyFrames);
