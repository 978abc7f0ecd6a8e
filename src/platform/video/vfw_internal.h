// Between the AVI file service and the decompressor: how many bytes the service last put into a
// caller's buffer, so a decompressor reads no further than that.
#pragma once
#include <cstdint>

struct AviStream;

// Records that `stream` put `bytes` bytes into `buffer` (a format or a frame).
void NoteBytesRead(const AviStream* stream, const void* buffer, int32_t bytes);
// The bytes last put into `buffer`, or -1 when no open stream wrote to it.
int32_t BytesReadInto(const void* buffer);
// Forgets every buffer of the stream (on release).
void ForgetBuffersOf(const AviStream* stream);
