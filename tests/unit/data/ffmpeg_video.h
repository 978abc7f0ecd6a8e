// SPDX-License-Identifier: GPL-2.0-or-later
// A video read by FFmpeg alone, demuxed and decoded in order from its first frame: the reference
// that the game's own file service and decompressor are held against.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ffmpegvideo {

// Decodes a single-stream video into packed RGB24 pictures. DecodeVideo feeds the decoder one
// packet at a time and collects whatever frames are ready after each, then flushes it for the
// rest. Key-frame flags come from the packets and pictures from the decoder, so the two lists are
// filled separately. Both are appended to, so the caller should pass a fresh struct.
struct DecodedVideo {
  AVCodecID codec = AV_CODEC_ID_NONE;
  int width = 0, height = 0;
  int64_t storedFrames = 0;
  AVRational rate{0, 1};
  std::vector<std::vector<uint8_t>> frames;  // RGB24, top-down, in stored order from the first
  std::vector<bool> keyFrames;                // whether each stored frame is a key frame
};

inline bool DecodeVideo(const std::filesystem::path& path, DecodedVideo* out) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.string().c_str(), nullptr, nullptr) < 0) return false;
  // With exactly one stream, the read loop needs no check of a packet's stream index.
  bool ok = avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams == 1;
  const AVStream* stream = ok ? format->streams[0] : nullptr;
  const AVCodec* codec = ok ? avcodec_find_decoder(stream->codecpar->codec_id) : nullptr;
  AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
  // A failed earlier step leaves decoder null, and the short circuit then keeps the null stream
  // from being dereferenced.
  ok = decoder && avcodec_parameters_to_context(decoder, stream->codecpar) >= 0 &&
       avcodec_open2(decoder, codec, nullptr) >= 0;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* scaler = nullptr;
  auto receive = [&] {
    // One packet may yield no frame or several, so this drains until the decoder wants more input
    // or has ended.
    while (avcodec_receive_frame(decoder, frame) == 0) {
      scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                    frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
      std::vector<uint8_t> rgb(static_cast<size_t>(frame->width) * frame->height * 3);
      uint8_t* planes[1] = {rgb.data()};
      // Rows carry no padding: a width of 320 gives 960 bytes.
      const int strides[1] = {frame->width * 3};
      sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
      out->frames.push_back(std::move(rgb));
    }
  };
  if (ok) {
    out->codec = stream->codecpar->codec_id;
    out->width = stream->codecpar->width;
    out->height = stream->codecpar->height;
    out->storedFrames = stream->nb_frames;
    out->rate = stream->avg_frame_rate;
    while (av_read_frame(format, packet) >= 0) {
      out->keyFrames.push_back((packet->flags & AV_PKT_FLAG_KEY) != 0);
      avcodec_send_packet(decoder, packet);
      av_packet_unref(packet);
      receive();
    }
    // A null packet starts the flush, without which frames the decoder still holds back would be
    // lost.
    avcodec_send_packet(decoder, nullptr);
    receive();
  }
  // Failed setups also come through here, as these calls accept null. The format owns the stream,
  // so it closes last.
  sws_freeContext(scaler);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  return ok;
}

}  // namespace ffmpegvideo
