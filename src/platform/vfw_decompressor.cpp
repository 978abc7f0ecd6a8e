// The video compression manager over libavcodec and libswscale.
#include "platform/vfw.h"

// Offers no decompressor for any format: locating gives null, and decompressing fails with the
// output buffer untouched.
HIC ICLocate(FOURCC, FOURCC, const BITMAPINFOHEADER*, const BITMAPINFOHEADER*, uint16_t) { return nullptr; }
LRESULT ICSendMessage(HIC, uint32_t, uintptr_t, uintptr_t) { return ICERR_UNSUPPORTED; }
LRESULT ICDecompress(HIC, uint32_t, const BITMAPINFOHEADER*, const void*, const BITMAPINFOHEADER*, void*) {
  return ICERR_ERROR;
}
// Succeeds even for the null handle that ICLocate returns.
LRESULT ICClose(HIC) { return ICERR_OK; }
