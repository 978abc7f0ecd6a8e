// SPDX-License-Identifier: GPL-2.0-or-later
// The AVI file service: the header from the file's own chunks, frames as packets from libavformat,
// which reads the file that the file layer opened (so a video's name means what every file's does).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include "platform/core/core_files.h"
#include "platform/video/vfw.h"
#include "platform/video/vfw_avi_header.h"
#include "platform/video/vfw_internal.h"

struct AviStream {
  std::FILE* file = nullptr;   // opened by the file layer; libavformat reads it through `io`
  AVIOContext* io = nullptr;
  AVFormatContext* demuxer = nullptr;
  int index = -1;  // the video stream among the demuxer's streams
  AviVideoHeader header;
  int32_t length = 0;
  AVPacket* packet = nullptr;  // the latest packet of the stream, read ahead when pending
  bool pending = false;        // `packet` holds frame pendingFrame, not yet handed out
  int64_t pendingFrame = 0;
  int64_t nextFrame = -1;  // the frame that reading on without a seek gives; -1: unknown
  int32_t seeks = 0;
  uint64_t id = 0;  // never reused in a run, unlike the object's address
};

namespace {

std::atomic<int> initCount{0};
std::atomic<uint64_t> lastStreamId{0};

std::mutex notesMutex;
std::vector<BufferNote> notes;

void QuietFfmpeg() { av_log_set_level(AV_LOG_QUIET); }

void CloseStream(AviStream* s) {
  av_packet_free(&s->packet);
  if (s->demuxer) avformat_close_input(&s->demuxer);
  if (s->io) {
    av_freep(&s->io->buffer);
    avio_context_free(&s->io);
  }
  if (s->file) std::fclose(s->file);
  delete s;
}

constexpr int kReadBufferSize = 32 * 1024;

int ReadFromFile(void* opaque, uint8_t* buffer, int size) {
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), static_cast<std::FILE*>(opaque));
  return got > 0 ? static_cast<int>(got) : AVERROR_EOF;
}

int64_t SeekInFile(void* opaque, int64_t offset, int whence) {
  auto* file = static_cast<std::FILE*>(opaque);
  if (whence == AVSEEK_SIZE) {
    const long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return size;
  }
  whence &= ~AVSEEK_FORCE;
  if (std::fseek(file, static_cast<long>(offset), whence) != 0) return -1;
  return std::ftell(file);
}

// The demuxer over the stream's open file, from its start.
bool OpenDemuxer(AviStream* s) {
  if (std::fseek(s->file, 0, SEEK_SET) != 0) return false;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferSize));
  if (!buffer) return false;
  s->io = avio_alloc_context(buffer, kReadBufferSize, 0, s->file, ReadFromFile, nullptr, SeekInFile);
  if (!s->io) {
    av_free(buffer);
    return false;
  }
  s->demuxer = avformat_alloc_context();
  if (!s->demuxer) return false;
  s->demuxer->pb = s->io;
  s->demuxer->flags |= AVFMT_FLAG_CUSTOM_IO;
  // On failure libavformat frees the context (not our I/O) and nulls it.
  if (avformat_open_input(&s->demuxer, nullptr, nullptr, nullptr) < 0) return false;
  for (unsigned i = 0; i < s->demuxer->nb_streams; ++i) {
    if (s->demuxer->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      s->index = static_cast<int>(i);
      break;
    }
  }
  s->packet = av_packet_alloc();
  return s->index >= 0 && s->packet;
}

// Packet times count frames from the stream header's start; the game counts from 0.
int64_t StartOf(const AviStream* s) { return s->header.info.dwStart; }

int64_t FrameOf(const AviStream* s, const AVPacket* p) {
  const int64_t time = p->dts != AV_NOPTS_VALUE ? p->dts : p->pts;
  return time == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : time - StartOf(s);
}

// Reads packets until the stream's next one; false at the end or on an error.
bool ReadNextPacket(AviStream* s) {
  for (;;) {
    av_packet_unref(s->packet);
    if (av_read_frame(s->demuxer, s->packet) < 0) return false;
    if (s->packet->stream_index == s->index) return true;
  }
}

// Goes to frame `frame`, or with `keyOnly` to the nearest key frame at or before it.
bool SeekTo(AviStream* s, int64_t frame, bool keyOnly = false) {
  s->pending = false;
  s->nextFrame = -1;
  ++s->seeks;
  const int flags = AVSEEK_FLAG_BACKWARD | (keyOnly ? 0 : AVSEEK_FLAG_ANY);
  return av_seek_frame(s->demuxer, s->index, frame + StartOf(s), flags) >= 0;
}

// Reads the stream's next packet as pending; false at the end or on an error.
bool ReadPending(AviStream* s, int64_t frameWithoutTime) {
  if (!ReadNextPacket(s)) {
    s->pending = false;
    return false;
  }
  s->pending = true;
  s->pendingFrame = FrameOf(s, s->packet);
  if (s->pendingFrame == AV_NOPTS_VALUE) s->pendingFrame = frameWithoutTime;
  return true;
}

bool IsKey(const AVPacket* p) { return (p->flags & AV_PKT_FLAG_KEY) != 0; }

// Leaves frame `frame` in s->packet (pending) when the file stores it; *stored is false for a frame
// without data of its own (a dropped frame). False at the end of the stream.
bool FetchFrame(AviStream* s, int64_t frame, bool* stored) {
  if (s->nextFrame != frame && !SeekTo(s, frame)) return false;
  while (!s->pending || s->pendingFrame < frame) {
    if (!ReadPending(s, frame)) return false;
  }
  s->nextFrame = frame + 1;
  *stored = s->pendingFrame == frame;
  return true;
}

}  // namespace

void NoteBytesRead(AviStream* stream, const void* buffer, int32_t bytes, int64_t frame, bool key) {
  const BufferNote fresh{stream, buffer, bytes, stream ? stream->id : 0, frame, key};
  std::lock_guard<std::mutex> hold(notesMutex);
  for (BufferNote& note : notes) {
    if (note.buffer == buffer) {
      note = fresh;
      return;
    }
  }
  notes.push_back(fresh);
}

BufferNote NoteOf(const void* buffer) {
  std::lock_guard<std::mutex> hold(notesMutex);
  for (const BufferNote& note : notes) {
    if (note.buffer == buffer) return note;
  }
  return BufferNote{};
}

int32_t BytesReadInto(const void* buffer) { return NoteOf(buffer).bytes; }

bool ReadLeadIn(AviStream* s, int64_t frame, const LeadInFrame& take) {
  if (!s || frame < 0 || frame >= s->length || !SeekTo(s, frame, true)) return false;
  bool first = true;
  for (;;) {
    if (!ReadPending(s, frame)) return false;
    if (s->pendingFrame >= frame) break;
    // Whatever the seek gave, the pictures must start from a key frame.
    if (first && !IsKey(s->packet)) return false;
    first = false;
    take(s->packet->data, s->packet->size, IsKey(s->packet));
    s->pending = false;
  }
  // The frame itself was read by the caller already: read on after it, as FetchFrame leaves it.
  if (s->pendingFrame == frame) s->pending = false;
  s->nextFrame = frame + 1;
  return true;
}

void ForgetBuffersOf(const AviStream* stream) {
  std::lock_guard<std::mutex> hold(notesMutex);
  std::erase_if(notes, [stream](const BufferNote& note) { return note.stream == stream; });
}

void AVIFileInit() {
  QuietFfmpeg();
  ++initCount;
}

void AVIFileExit() {
  int count = initCount.load();
  while (count > 0 && !initCount.compare_exchange_weak(count, count - 1)) {
  }
}

int AVIFileInitCount() { return initCount.load(); }

HRESULT AVIStreamOpenFromFileA(PAVISTREAM* stream, const char* fileName, FOURCC type, int32_t streamNumber, uint32_t,
                               void*) {
  if (!stream) return AVIERR_BADPARAM;
  *stream = nullptr;
  if (!fileName || type != streamtypeVIDEO || streamNumber != 0) return AVIERR_FILEOPEN;
  QuietFfmpeg();
  auto* s = new AviStream;
  s->file = HostOpen(fileName, "rb");
  if (!s->file || !ReadAviVideoHeader(s->file, &s->header) || !OpenDemuxer(s)) {
    CloseStream(s);
    return AVIERR_FILEOPEN;
  }
  s->length = static_cast<int32_t>(std::min<uint32_t>(s->header.info.dwLength, INT32_MAX));
  s->nextFrame = 0;
  s->id = ++lastStreamId;
  *stream = s;
  return AVIERR_OK;
}

HRESULT AVIStreamReadFormat(PAVISTREAM stream, int32_t, void* format, int32_t* size) {
  if (!stream || !size) return AVIERR_BADPARAM;
  const auto stored = static_cast<int32_t>(stream->header.format.size());
  if (!format) {
    *size = stored;
    return AVIERR_OK;
  }
  const int32_t n = std::clamp(*size, 0, stored);
  std::memcpy(format, stream->header.format.data(), static_cast<size_t>(n));
  *size = n;
  NoteBytesRead(stream, format, n);
  return AVIERR_OK;
}

int32_t AVIStreamLength(PAVISTREAM stream) { return stream ? stream->length : 0; }

HRESULT AVIStreamInfoA(PAVISTREAM stream, AVISTREAMINFOA* info, int32_t size) {
  if (!stream || !info || size < 0) return AVIERR_BADPARAM;
  std::memcpy(info, &stream->header.info, std::min<size_t>(static_cast<size_t>(size), sizeof(AVISTREAMINFOA)));
  return AVIERR_OK;
}

HRESULT AVIStreamRead(PAVISTREAM stream, int32_t start, int32_t, void* buffer, int32_t bufferSize, int32_t* bytes,
                      int32_t* samples) {
  if (bytes) *bytes = 0;
  if (samples) *samples = 0;
  if (!stream || !buffer || bufferSize < 0) return AVIERR_BADPARAM;
  NoteBytesRead(stream, buffer, 0);
  if (start < 0 || start >= stream->length) return AVIERR_NODATA;
  bool stored = false;
  if (!FetchFrame(stream, start, &stored)) return AVIERR_NODATA;
  int32_t count = 0;
  bool key = false;  // a frame without data shows the picture before it
  if (stored) {
    if (stream->packet->size > bufferSize) return AVIERR_BUFFERTOOSMALL;
    count = stream->packet->size;
    key = IsKey(stream->packet);
    std::memcpy(buffer, stream->packet->data, static_cast<size_t>(count));
    stream->pending = false;
  }
  NoteBytesRead(stream, buffer, count, start, key);
  if (bytes) *bytes = count;
  if (samples) *samples = 1;
  return AVIERR_OK;
}

int32_t AVIStreamSeekCount(PAVISTREAM stream) { return stream ? stream->seeks : 0; }

uint32_t AVIStreamRelease(PAVISTREAM stream) {
  if (!stream) return 0;
  ForgetBuffersOf(stream);
  CloseStream(stream);
  return 0;
}
