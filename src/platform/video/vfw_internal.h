// SPDX-License-Identifier: GPL-2.0-or-later
// Between the AVI file service and the decompressor: what the service last put into a caller's
// buffer (how many bytes, which frame of which stream), and the frames that lead up to a frame.
#pragma once
#include <cstdint>
#include <functional>

struct AviStream;

// What a buffer holds since the service last wrote to it.
struct BufferNote {
  AviStream* stream = nullptr;
  const void* buffer = nullptr;
  int32_t bytes = -1;     // -1: no open stream wrote to the buffer
  uint64_t streamId = 0;  // the stream's id, never reused in a run; 0 for none
  int64_t frame = -1;     // the frame read into it; -1 for a format
  bool key = true;        // the frame's picture needs no earlier frame
};

// Records that `stream` put `bytes` bytes into `buffer`: a format, or frame `frame`.
void NoteBytesRead(AviStream* stream, const void* buffer, int32_t bytes, int64_t frame = -1, bool key = true);
// What was last put into `buffer`; bytes -1 when no open stream wrote to it.
BufferNote NoteOf(const void* buffer);
// The bytes last put into `buffer`, or -1 when no open stream wrote to it.
int32_t BytesReadInto(const void* buffer);
// Forgets every buffer of the stream (on release).
void ForgetBuffersOf(const AviStream* stream);

// One stored frame: its bytes (valid during the call only) and whether it is a key frame.
using LeadInFrame = std::function<void(const uint8_t* data, int32_t bytes, bool key)>;
// Hands `take` the stored frames from the nearest key frame at or before `frame` up to the frame
// before it, in order; the stream then reads on from frame + 1 without a seek, as after reading
// `frame`. False (having handed over what it read) when the stream has no such key frame or a read
// fails.
bool ReadLeadIn(AviStream* stream, int64_t frame, const LeadInFrame& take);
