// SPDX-License-Identifier: GPL-2.0-or-later
// The video compression manager: one libavcodec decoder per located decompressor, frames converted
// by libswscale into a bottom-up DIB of the display's pixel format.
#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "platform/video/vfw.h"
#include "platform/video/vfw_internal.h"

struct VideoDecompressor {
  const AVCodec* codec = nullptr;
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* converter = nullptr;
  AVPixelFormat converterSource = AV_PIX_FMT_NONE;  // the decoded format `converter` was made for
  int width = 0;
  int height = 0;
  AVPixelFormat output = AV_PIX_FMT_NONE;
  int outputBytes = 0;             // per pixel
  std::vector<uint8_t> extradata;  // what follows the header within biSize, as the decoder wants it
  std::vector<uint8_t> palette;    // AVPALETTE_SIZE bytes for 8 bits and fewer, else empty
  bool paletteSent = false;
  // The frame whose picture the decoder holds, so a frame that follows it needs no lead-in.
  uint64_t lastStreamId = 0;
  int64_t lastFrame = -1;
  bool havePicture = false;  // `frame` holds a decoded picture
  int32_t decodes = 0;
};

namespace {

constexpr int kMaxFrameSide = 16384;
// The mark that tells FFmpeg's raw decoder the rows run bottom-up.
constexpr char kBottomUpMark[] = "BottomUp";
constexpr uint32_t kRedMaskBgr = 0x00FF0000, kGreenMask = 0x0000FF00, kBlueMaskBgr = 0x000000FF;

AVPixelFormat OutputPixelFormat(const BITMAPINFOHEADER* output, int* bytes) {
  if (output->biBitCount == 24 && output->biCompression == BI_RGB) {
    *bytes = 3;
    return AV_PIX_FMT_BGR24;
  }
  if (output->biBitCount != 32 || output->biCompression != BI_BITFIELDS) return AV_PIX_FMT_NONE;
  const auto* v4 = reinterpret_cast<const BITMAPV4HEADER*>(output);
  *bytes = 4;
  if (v4->bV4GreenMask != kGreenMask) return AV_PIX_FMT_NONE;
  if (v4->bV4RedMask == kRedMaskBgr && v4->bV4BlueMask == kBlueMaskBgr) return AV_PIX_FMT_BGR0;
  if (v4->bV4RedMask == kBlueMaskBgr && v4->bV4BlueMask == kRedMaskBgr) return AV_PIX_FMT_RGB0;
  return AV_PIX_FMT_NONE;
}

AVCodecID CodecFor(FOURCC compression, FOURCC handler) {
  const AVCodecTag* const tags[] = {avformat_get_riff_video_tags(), nullptr};
  AVCodecID id = av_codec_get_id(tags, compression);
  if (id == AV_CODEC_ID_NONE && handler) id = av_codec_get_id(tags, handler);
  return id;
}

// The format's bytes past the 40-byte header: codec data up to biSize, then a colour table for
// 8 bits and fewer. Only as many bytes as the AVI service put into the buffer are looked at.
void TakeFormatTail(const BITMAPINFOHEADER* input, VideoDecompressor* d) {
  const int32_t known = BytesReadInto(input);
  const size_t available = known > 0 ? static_cast<size_t>(known) : sizeof(BITMAPINFOHEADER);
  const auto* bytes = reinterpret_cast<const uint8_t*>(input);
  const size_t headerEnd = std::clamp<size_t>(input->biSize, sizeof(BITMAPINFOHEADER), available);
  d->extradata.assign(bytes + sizeof(BITMAPINFOHEADER), bytes + headerEnd);
  if (input->biBitCount > 8) return;
  const size_t colours = input->biClrUsed ? std::min<size_t>(input->biClrUsed, 256) : size_t{1} << input->biBitCount;
  const size_t tableBytes = std::min(colours * 4, available - headerEnd);
  d->palette.assign(AVPALETTE_SIZE, 0);
  for (size_t i = 0; i + 4 <= tableBytes; i += 4) {
    // RGBQUAD blue, green, red, reserved becomes an opaque 0xAARRGGBB entry.
    const uint32_t entry =
        0xFF000000u | bytes[headerEnd + i + 2] << 16 | bytes[headerEnd + i + 1] << 8 | bytes[headerEnd + i];
    std::memcpy(d->palette.data() + i, &entry, 4);
  }
}

void FreeDecoder(VideoDecompressor* d) {
  avcodec_free_context(&d->context);
  sws_freeContext(d->converter);
  d->converter = nullptr;
}

bool OpenDecoder(VideoDecompressor* d, const BITMAPINFOHEADER* input) {
  FreeDecoder(d);
  d->context = avcodec_alloc_context3(d->codec);
  if (!d->context) return false;
  d->context->width = d->width;
  d->context->height = d->height;
  d->context->codec_tag = input->biCompression;
  d->context->bits_per_coded_sample = input->biBitCount;
  d->context->thread_count = 1;
  d->context->flags |= AV_CODEC_FLAG_LOW_DELAY;
  std::vector<uint8_t> extra = d->extradata;
  if (d->codec->id == AV_CODEC_ID_RAWVIDEO && input->biCompression == BI_RGB && input->biHeight > 0)
    extra.insert(extra.end(), kBottomUpMark, kBottomUpMark + sizeof kBottomUpMark);
  if (!extra.empty()) {
    d->context->extradata = static_cast<uint8_t*>(av_mallocz(extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!d->context->extradata) return false;
    std::memcpy(d->context->extradata, extra.data(), extra.size());
    d->context->extradata_size = static_cast<int>(extra.size());
  }
  d->paletteSent = false;
  d->lastStreamId = 0;
  d->havePicture = false;
  return avcodec_open2(d->context, d->codec, nullptr) >= 0;
}

bool AttachPalette(VideoDecompressor* d) {
  if (d->palette.empty() || d->paletteSent) return true;
  uint8_t* side = av_packet_new_side_data(d->packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE);
  if (!side) return false;
  std::memcpy(side, d->palette.data(), AVPALETTE_SIZE);
  d->paletteSent = true;
  return true;
}

// Decodes one stored frame into d->frame; false when the decoder refuses it.
bool DecodePacket(VideoDecompressor* d, const uint8_t* data, int32_t bytes, bool key) {
  if (av_new_packet(d->packet, bytes) < 0) return false;
  std::memcpy(d->packet->data, data, static_cast<size_t>(bytes));
  d->packet->flags = key ? AV_PKT_FLAG_KEY : 0;
  bool decoded = false;
  if (AttachPalette(d) && avcodec_send_packet(d->context, d->packet) >= 0) {
    av_frame_unref(d->frame);
    decoded = avcodec_receive_frame(d->context, d->frame) >= 0 && d->frame->width == d->width &&
              d->frame->height == d->height;
  }
  av_packet_unref(d->packet);
  ++d->decodes;
  d->havePicture = decoded;
  return decoded;
}

// An inter frame holds only what changed since the frame before: unless the decoder holds that
// frame's picture, the frames from the nearest key frame up to this one are decoded first, unseen.
void LeadUpTo(VideoDecompressor* d, const BufferNote& note) {
  const bool follows = note.streamId == d->lastStreamId && note.frame == d->lastFrame + 1;
  if (!follows && !note.key && note.stream)
    ReadLeadIn(note.stream, note.frame,
               [d](const uint8_t* data, int32_t bytes, bool key) { DecodePacket(d, data, bytes, key); });
  d->lastStreamId = note.streamId;
  d->lastFrame = note.frame;
}

// Writes the decoded frame into the DIB: the picture's top row goes last in memory.
bool ConvertFrame(VideoDecompressor* d, uint8_t* dib) {
  const auto source = static_cast<AVPixelFormat>(d->frame->format);
  // Made again only when the decoded format changes: swscale's own cache (sws_getCachedContext)
  // remade it for every frame of ours, which cost about as much as the conversion itself.
  if (d->converter == nullptr || d->converterSource != source) {
    sws_freeContext(d->converter);
    d->converter = sws_getContext(d->width, d->height, source, d->width, d->height, d->output,
                                  SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    d->converterSource = source;
  }
  if (!d->converter) return false;
  const int stride = (d->width * d->outputBytes + 3) & ~3;
  uint8_t* const planes[4] = {dib + static_cast<size_t>(d->height - 1) * stride, nullptr, nullptr, nullptr};
  const int strides[4] = {-stride, 0, 0, 0};
  sws_scale(d->converter, d->frame->data, d->frame->linesize, 0, d->height, planes, strides);
  if (d->outputBytes == 4) {
    // The fourth byte of a display pixel is never written by a picture: keep it 0.
    for (int y = 0; y < d->height; ++y) {
      uint8_t* row = dib + static_cast<size_t>(y) * stride;
      for (int x = 0; x < d->width; ++x) row[4 * x + 3] = 0;
    }
  }
  return true;
}

}  // namespace

HIC ICLocate(FOURCC type, FOURCC handler, const BITMAPINFOHEADER* input, const BITMAPINFOHEADER* output,
             uint16_t mode) {
  av_log_set_level(AV_LOG_QUIET);
  if ((type != ICTYPE_VIDEO && type != 0) || mode != ICMODE_DECOMPRESS || !input || !output) return nullptr;
  const int width = input->biWidth, height = input->biHeight < 0 ? -input->biHeight : input->biHeight;
  if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) return nullptr;
  if (output->biWidth != width || output->biHeight != height) return nullptr;
  int bytes = 0;
  const AVPixelFormat pixels = OutputPixelFormat(output, &bytes);
  if (pixels == AV_PIX_FMT_NONE) return nullptr;
  const AVCodec* codec = avcodec_find_decoder(CodecFor(input->biCompression, handler));
  if (!codec) return nullptr;
  auto* d = new VideoDecompressor;
  d->codec = codec;
  d->width = width;
  d->height = height;
  d->output = pixels;
  d->outputBytes = bytes;
  TakeFormatTail(input, d);
  d->packet = av_packet_alloc();
  d->frame = av_frame_alloc();
  // The decoder must accept this format now, or no decompressor is found.
  if (!d->packet || !d->frame || !OpenDecoder(d, input)) {
    ICClose(d);
    return nullptr;
  }
  return d;
}

LRESULT ICSendMessage(HIC d, uint32_t message, uintptr_t param1, uintptr_t) {
  if (!d) return ICERR_BADFORMAT;
  if (message == ICM_DECOMPRESS_BEGIN) {
    const auto* input = reinterpret_cast<const BITMAPINFOHEADER*>(param1);
    if (!input) return ICERR_BADFORMAT;
    return OpenDecoder(d, input) ? ICERR_OK : ICERR_BADFORMAT;
  }
  if (message == ICM_DECOMPRESS_END) {
    if (d->context) avcodec_flush_buffers(d->context);
    d->lastStreamId = 0;
    return ICERR_OK;
  }
  return ICERR_UNSUPPORTED;
}

LRESULT ICDecompress(HIC d, uint32_t, const BITMAPINFOHEADER*, const void* inputData, const BITMAPINFOHEADER* output,
                     void* outputData) {
  if (!d || !d->context || !inputData || !output || !outputData) return ICERR_BADFORMAT;
  const int stride = (d->width * d->outputBytes + 3) & ~3;
  if (output->biSizeImage < static_cast<uint64_t>(stride) * d->height) return ICERR_BADFORMAT;
  const BufferNote note = NoteOf(inputData);
  if (note.frame < 0) return ICERR_OK;  // nothing read: the output keeps its picture
  LeadUpTo(d, note);
  auto* dib = static_cast<uint8_t*>(outputData);
  if (note.bytes == 0) {
    // A frame without data shows the picture before it, which a lead-in may just have decoded.
    return !d->havePicture || ConvertFrame(d, dib) ? ICERR_OK : ICERR_ERROR;
  }
  const auto* data = static_cast<const uint8_t*>(inputData);
  return DecodePacket(d, data, note.bytes, note.key) && ConvertFrame(d, dib) ? ICERR_OK : ICERR_ERROR;
}

int32_t ICDecodeCount(HIC d) { return d ? d->decodes : 0; }

LRESULT ICClose(HIC d) {
  if (!d) return ICERR_BADFORMAT;
  FreeDecoder(d);
  av_packet_free(&d->packet);
  av_frame_free(&d->frame);
  delete d;
  return ICERR_OK;
}
