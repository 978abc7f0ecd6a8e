// SPDX-License-Identifier: GPL-2.0-or-later
// The AVI writer over libavformat and libavcodec: raw DIB frames muxed as they are, the other
// codecs encoded from BGR24 through libswscale.
#include "writers/avi_writer.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace {

// What the demuxer and our reader expect of an uncompressed DIB stream: rows stored bottom-up.
constexpr char kBottomUpMark[] = "BottomUp";  // with its terminating zero: 9 bytes

// Null stands for raw frames, and WriteAviFile picks both the setup and the frame method by it.
const char* EncoderName(AviCodec codec) {
  switch (codec) {
    case AviCodec::kMicrosoftVideo1:
      return "msvideo1";
    case AviCodec::kCinepak:
      return "cinepak";
    case AviCodec::kMotionJpeg:
      return "mjpeg";
    case AviCodec::kRawDib:
      break;
  }
  return nullptr;
}

// Holds the FFmpeg objects of one output file. The order of calls is fixed: Open, then SetUpRaw or
// SetUpEncoder, WriteHeader, one frame call per picture, Finish. Each step returns false on
// failure so that the caller can stop there. `encoder` stays null for raw frames, which
// WritePacket and Finish use to skip the encoder's work.
struct Writer {
  AVFormatContext* format = nullptr;
  AVStream* stream = nullptr;
  AVCodecContext* encoder = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // True while the destructor still has to close the file; freeing the format context does not
  // close it.
  bool fileOpen = false;
  std::string error;

  // May run after any step, because FFmpeg's free functions accept null. The file is closed before
  // the context that holds its handle is freed.
  ~Writer() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&encoder);
    if (format) {
      if (fileOpen) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // Keeps the first reason, the one nearest the cause. Returning false lets callers fail in a
  // single return or after ||.
  bool Fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }

  bool Open(const std::string& path, int width, int height, int framesPerSecond) {
    if (avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()) < 0 || !format)
      return Fail("no AVI muxer");
    // Keeps varying data, such as the library's version, out of the file, so equal frames give
    // equal bytes.
    format->flags |= AVFMT_FLAG_BITEXACT;
    stream = avformat_new_stream(format, nullptr);
    if (!stream) return Fail("no stream");
    // One tick is one frame, so a frame's index serves as its timestamp.
    stream->time_base = AVRational{1, framesPerSecond};
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->width = width;
    stream->codecpar->height = height;
    return true;
  }

  bool SetUpRaw() {
    AVCodecParameters* par = stream->codecpar;
    par->codec_id = AV_CODEC_ID_RAWVIDEO;
    // Tag 0 is BI_RGB, the mark of an uncompressed DIB.
    par->codec_tag = 0;
    par->format = AV_PIX_FMT_BGR24;
    par->bits_per_coded_sample = 24;
    // Must come from FFmpeg's allocator, because the stream's parameters own it and free it with
    // theirs. The zeroed padding is required by FFmpeg and is not counted in extradata_size.
    par->extradata = static_cast<uint8_t*>(av_mallocz(sizeof kBottomUpMark + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!par->extradata) return Fail("out of memory");
    std::memcpy(par->extradata, kBottomUpMark, sizeof kBottomUpMark);
    par->extradata_size = sizeof kBottomUpMark;
    return true;
  }

  bool SetUpEncoder(const char* name, int width, int height, int framesPerSecond, int keyFrameInterval) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec || !codec->pix_fmts) return Fail(std::string("no encoder ") + name);
    encoder = avcodec_alloc_context3(codec);
    if (!encoder) return Fail("out of memory");
    encoder->width = width;
    encoder->height = height;
    encoder->time_base = AVRational{1, framesPerSecond};
    encoder->framerate = AVRational{framesPerSecond, 1};
    // Takes the first pixel format the encoder lists; the scaler below converts BGR24 to it.
    encoder->pix_fmt = codec->pix_fmts[0];
    encoder->flags |= AV_CODEC_FLAG_BITEXACT;
    // A single thread keeps the output from depending on how work is divided.
    encoder->thread_count = 1;
    // Zero leaves the encoder's own interval in place. An interval of 12 sets the shortest one to
    // 11, and an interval of 1 sets it to 0.
    if (keyFrameInterval > 0) {
      // Cinepak counts its interval in the group size; Microsoft Video 1 makes a key frame once more
      // than the shortest key interval have passed since the last.
      encoder->gop_size = keyFrameInterval;
      encoder->keyint_min = keyFrameInterval - 1;
    }
    if (encoder->pix_fmt == AV_PIX_FMT_YUVJ420P) encoder->color_range = AVCOL_RANGE_JPEG;
    // Has to be set before the encoder is opened: its headers then go into the extradata, which
    // the parameter copy below hands to the stream.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder, codec, nullptr) < 0) return Fail(std::string("encoder ") + name + " refused the frames");
    if (avcodec_parameters_from_context(stream->codecpar, encoder) < 0) return Fail("parameters");
    frame = av_frame_alloc();
    if (!frame) return Fail("out of memory");
    frame->format = encoder->pix_fmt;
    frame->width = width;
    frame->height = height;
    // Allocates from the format, width and height, so those must be set first.
    if (av_frame_get_buffer(frame, 0) < 0) return Fail("out of memory");
    // Both sides have the same size, so only the pixel format changes; the flags ask for exact,
    // repeatable rounding.
    scaler = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, encoder->pix_fmt,
                            SWS_POINT | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!scaler) return Fail("no conversion to the encoder's pixels");
    return true;
  }

  bool WriteHeader(const std::string& path) {
    packet = av_packet_alloc();
    if (!packet) return Fail("out of memory");
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return Fail("cannot write " + path);
    fileOpen = true;
    // Needs the open file and the finished stream parameters. The muxer may replace the stream's
    // time base here, which is why WritePacket rescales.
    if (avformat_write_header(format, nullptr) < 0) return Fail("cannot write the header");
    return true;
  }

  bool WritePacket(AVPacket* p) {
    p->stream_index = stream->index;
    // Encoded packets count in the encoder's time base; raw packets already carry the frame index
    // and are left as they are.
    if (encoder) av_packet_rescale_ts(p, encoder->time_base, stream->time_base);
    return av_interleaved_write_frame(format, p) >= 0 || Fail("cannot write a frame");
  }

  // One frame as a bottom-up DIB: the picture's last row first, each row padded to 4 bytes.
  bool WriteRawFrame(const std::vector<uint8_t>& bgr, int width, int height, int64_t index) {
    const int row = width * 3;
    // Rounds up to a multiple of 4: a width of 5 gives 15 bytes and a stride of 16, a width of 4
    // stays at 12.
    const int stride = (row + 3) & ~3;
    if (av_new_packet(packet, stride * height) < 0) return Fail("out of memory");
    // A new packet's bytes are uninitialised, so without this the row padding could differ from
    // run to run.
    std::memset(packet->data, 0, packet->size);
    for (int y = 0; y < height; ++y)
      std::memcpy(packet->data + static_cast<size_t>(height - 1 - y) * stride,
                  bgr.data() + static_cast<size_t>(y) * row, row);
    packet->pts = packet->dts = index;
    // Every raw frame is complete in itself, so each is a key frame.
    packet->flags |= AV_PKT_FLAG_KEY;
    const bool ok = WritePacket(packet);
    // The one packet is reused for every frame and must be released whether or not the write
    // succeeded.
    av_packet_unref(packet);
    return ok;
  }

  // Writes out whatever the encoder has ready, since one frame may yield no packet or several.
  // EAGAIN means it wants more input and EOF that it has been flushed; both end the loop as
  // success.
  bool Drain() {
    for (;;) {
      const int got = avcodec_receive_packet(encoder, packet);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return Fail("encoding failed");
      const bool ok = WritePacket(packet);
      av_packet_unref(packet);
      if (!ok) return false;
    }
  }

  bool EncodeFrame(const std::vector<uint8_t>& bgr, int width, int height, int64_t index) {
    // The encoder may still hold the previous frame's buffer; this gives the frame a buffer of its
    // own before it is overwritten.
    if (av_frame_make_writable(frame) < 0) return Fail("out of memory");
    const uint8_t* source[1] = {bgr.data()};
    const int sourceStride[1] = {width * 3};
    sws_scale(scaler, source, sourceStride, 0, height, frame->data, frame->linesize);
    frame->pts = index;
    if (avcodec_send_frame(encoder, frame) < 0) return Fail("encoder refused a frame");
    return Drain();
  }

  // A null frame tells the encoder that no more will come, so Drain can collect the packets it
  // held back. They must be written before the trailer, which completes the file.
  bool Finish() {
    if (encoder && (avcodec_send_frame(encoder, nullptr) < 0 || !Drain())) return false;
    return av_write_trailer(format) >= 0 || Fail("cannot write the index");
  }
};

}  // namespace

bool WriteAviFile(const std::string& path, AviCodec codec, int width, int height, int framesPerSecond,
                  const std::vector<std::vector<uint8_t>>& framesBgr24, std::string* error, int keyFrameInterval) {
  // Applies to the whole process; failures are reported through *error instead of FFmpeg's log.
  av_log_set_level(AV_LOG_QUIET);
  Writer writer;
  bool ok = true;
  // Negative sides count as 0, as converting them to size_t would wrap. A 4 x 4 frame needs 48
  // bytes.
  const size_t frameBytes = static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 3;
  if (width <= 0 || height <= 0 || framesPerSecond <= 0 || framesBgr24.empty() || keyFrameInterval < 0) {
    ok = writer.Fail("bad size, rate, key frame interval or no frames");
  }
  // All sizes are checked before the file is opened, so a bad frame cannot overwrite an existing
  // file. From here on, each step runs only while `ok` holds.
  for (const auto& f : framesBgr24) {
    if (ok && f.size() != frameBytes) ok = writer.Fail("a frame of the wrong size");
  }
  ok = ok && writer.Open(path, width, height, framesPerSecond);
  const char* encoderName = EncoderName(codec);
  ok = ok && (encoderName ? writer.SetUpEncoder(encoderName, width, height, framesPerSecond, keyFrameInterval)
                          : writer.SetUpRaw());
  ok = ok && writer.WriteHeader(path);
  for (size_t i = 0; ok && i < framesBgr24.size(); ++i) {
    const auto index = static_cast<int64_t>(i);
    ok = encoderName ? writer.EncodeFrame(framesBgr24[i], width, height, index)
                     : writer.WriteRawFrame(framesBgr24[i], width, height, index);
  }
  ok = ok && writer.Finish();
  // Removal is limited to a file this call opened; an earlier failure leaves whatever is at `path`
  // alone.
  const bool fileWasOpened = writer.fileOpen;
  if (!ok && error) *error = writer.error;
  if (!ok && fileWasOpened) {
    // Close before removing the partial file.
    avio_closep(&writer.format->pb);
    // Tells the destructor that the file is already closed.
    writer.fileOpen = false;
    std::remove(path.c_str());
  }
  return ok;
}
