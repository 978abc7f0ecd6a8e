// SPDX-License-Identifier: GPL-2.0-or-later
// The AVI file service, the video compression manager, the multimedia timers and the critical
// section, as the video surface calls them. Files are read with FFmpeg; frames come out as DIBs.
#pragma once
#include <cstdint>
#include <mutex>

#include "platform/core/core_results.h"
#include "platform/core/core_window.h"

using FOURCC = uint32_t;
using LRESULT = intptr_t;

constexpr FOURCC MakeFourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
constexpr FOURCC streamtypeVIDEO = MakeFourCC('v', 'i', 'd', 's');
constexpr FOURCC ICTYPE_VIDEO = MakeFourCC('v', 'i', 'd', 'c');

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;

// Device-independent bitmap header, as stored in a stream's format chunk (40 bytes, packed).
#pragma pack(push, 2)
struct BITMAPINFOHEADER {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // positive: rows run bottom-up
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

// The header with colour masks (108 bytes); the masks sit at offsets 40 to 52.
struct BITMAPV4HEADER {
  BITMAPINFOHEADER info;
  uint32_t bV4RedMask = 0;
  uint32_t bV4GreenMask = 0;
  uint32_t bV4BlueMask = 0;
  uint32_t bV4AlphaMask = 0;
  uint32_t bV4CSType = 0;
  int32_t bV4Endpoints[9] = {};
  uint32_t bV4GammaRed = 0;
  uint32_t bV4GammaGreen = 0;
  uint32_t bV4GammaBlue = 0;
};

// The stream header as the file states it (140 bytes).
struct AVISTREAMINFOA {
  FOURCC fccType = 0;
  FOURCC fccHandler = 0;
  uint32_t dwFlags = 0;
  uint32_t dwCaps = 0;
  uint16_t wPriority = 0;
  uint16_t wLanguage = 0;
  uint32_t dwScale = 0;
  uint32_t dwRate = 0;  // frames per second = dwRate / dwScale
  uint32_t dwStart = 0;
  uint32_t dwLength = 0;
  uint32_t dwInitialFrames = 0;
  uint32_t dwSuggestedBufferSize = 0;
  uint32_t dwQuality = 0;
  uint32_t dwSampleSize = 0;
  RECT rcFrame;
  uint32_t dwEditCount = 0;
  uint32_t dwFormatChangeCount = 0;
  char szName[64] = {};
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(BITMAPV4HEADER) == 108);
static_assert(sizeof(AVISTREAMINFOA) == 140);

constexpr HRESULT AVIERR_OK = 0;
constexpr HRESULT AVIERR_BADFORMAT = static_cast<HRESULT>(0x80044067u);
constexpr HRESULT AVIERR_BUFFERTOOSMALL = static_cast<HRESULT>(0x8004406Cu);
constexpr HRESULT AVIERR_FILEREAD = static_cast<HRESULT>(0x8004406Du);
constexpr HRESULT AVIERR_FILEOPEN = static_cast<HRESULT>(0x8004406Fu);
constexpr HRESULT AVIERR_NODATA = static_cast<HRESULT>(0x80044071u);
constexpr HRESULT AVIERR_BADPARAM = static_cast<HRESULT>(0x80044072u);

// One open video stream of a file.
struct AviStream;
using PAVISTREAM = AviStream*;

// Counted start and end of the service; the other calls work whatever the count.
void AVIFileInit();
void AVIFileExit();
int AVIFileInitCount();  // stand-in extra: how often the service is initialised right now

// Opens stream `streamNumber` of type `type` (only streamtypeVIDEO, number 0 is supported) of the
// file named as the game names it (through HostPath). No such file, a file FFmpeg cannot read or
// one without a video stream: AVIERR_FILEOPEN and *stream null. Mode and handler are ignored.
HRESULT AVIStreamOpenFromFileA(PAVISTREAM* stream, const char* fileName, FOURCC type, int32_t streamNumber,
                               uint32_t mode, void* handlerClass);
// Without a buffer: *size = the format's size. With one: copies at most *size bytes of the format
// (a BITMAPINFOHEADER and what follows it, as stored) and sets *size to the bytes copied.
HRESULT AVIStreamReadFormat(PAVISTREAM stream, int32_t position, void* format, int32_t* size);
// Frames in the stream (0 for a null stream).
int32_t AVIStreamLength(PAVISTREAM stream);
// Copies at most `size` bytes of the stream header.
HRESULT AVIStreamInfoA(PAVISTREAM stream, AVISTREAMINFOA* info, int32_t size);
// Reads frame `start` (one sample) into the buffer. Stepping forward costs one packet read; any
// other index seeks. A frame larger than the buffer: AVIERR_BUFFERTOOSMALL and nothing read; past
// the end: AVIERR_NODATA. `bytes` and `samples` may be null.
HRESULT AVIStreamRead(PAVISTREAM stream, int32_t start, int32_t sampleCount, void* buffer, int32_t bufferSize,
                      int32_t* bytes, int32_t* samples);
// Closes the stream; returns 0.
uint32_t AVIStreamRelease(PAVISTREAM stream);
// Stand-in extra: how often reading had to seek since the stream was opened.
int32_t AVIStreamSeekCount(PAVISTREAM stream);

// A decompressor for one input format and one output format.
struct VideoDecompressor;
using HIC = VideoDecompressor*;

constexpr uint16_t ICMODE_DECOMPRESS = 2;
constexpr uint32_t ICM_DECOMPRESS_BEGIN = 0x400C;
constexpr uint32_t ICM_DECOMPRESS_END = 0x400E;
constexpr LRESULT ICERR_OK = 0;
constexpr LRESULT ICERR_UNSUPPORTED = -1;
constexpr LRESULT ICERR_BADFORMAT = -2;
constexpr LRESULT ICERR_ERROR = -100;

// A decompressor that turns `input` frames into `output`: 24-bit BI_RGB, or 32-bit BI_BITFIELDS
// with the blue, green, red bytes at rising addresses (or red, green, blue), of the input's size,
// bottom-up, rows padded to 4 bytes. Null when FFmpeg has no decoder for the input or the output
// is not one of those. The handler code is a fallback when the input's compression names nothing.
HIC ICLocate(FOURCC type, FOURCC handler, const BITMAPINFOHEADER* input, const BITMAPINFOHEADER* output, uint16_t mode);
// ICM_DECOMPRESS_BEGIN (param1 input format, param2 output format) and ICM_DECOMPRESS_END.
LRESULT ICSendMessage(HIC decompressor, uint32_t message, uintptr_t param1, uintptr_t param2);
// Decodes the frame that the latest AVIStreamRead put into `inputData` (as many bytes as it read)
// into `outputData`, which holds output->biSizeImage bytes. ICERR_OK or an error; on an error the
// output keeps what it held. An inter frame that does not follow the frame decoded last (the first
// frame asked for, a jump either way) is shown whole: the frames from the nearest key frame before it
// are read from its stream and decoded first, unseen. In order, a frame costs one decode.
LRESULT ICDecompress(HIC decompressor, uint32_t flags, const BITMAPINFOHEADER* input, const void* inputData,
                     const BITMAPINFOHEADER* output, void* outputData);
// Stand-in extra: how many frames the decompressor has decoded, those of lead-ins included.
int32_t ICDecodeCount(HIC decompressor);
LRESULT ICClose(HIC decompressor);

// Periodic and one-shot timers, each on a thread of its own. The callback gets the timer's id, 0,
// the user value and two zeros.
using TIMECALLBACK = void (*)(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t reserved1,
                              uintptr_t reserved2);
constexpr uint32_t TIME_ONESHOT = 0;
constexpr uint32_t TIME_PERIODIC = 1;
constexpr uint32_t TIMERR_NOERROR = 0;
constexpr uint32_t TIMERR_NOCANDO = 97;
// Returns the timer's id (never 0, never reused) or 0 when the delay is 0 or no callback is given.
uint32_t timeSetEvent(uint32_t delay, uint32_t resolution, TIMECALLBACK callback, uintptr_t user, uint32_t flags);
// Cancels the timer and waits until a callback that is running has returned (unless called from
// the callback itself). TIMERR_NOCANDO for an id that is not running.
uint32_t timeKillEvent(uint32_t timerId);

// Re-entrant for its owner, as on Windows.
struct CRITICAL_SECTION {
  std::recursive_mutex mutex;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
