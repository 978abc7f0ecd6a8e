// The AVI file service over libavformat.
#include "platform/vfw.h"

// Answers the AVI calls without touching a file: opening always fails, and reads report no data.
void AVIFileInit() {}
void AVIFileExit() {}
int AVIFileInitCount() { return 0; }
HRESULT AVIStreamOpenFromFileA(PAVISTREAM* stream, const char*, FOURCC, int32_t, uint32_t, void*) {
  // A null out pointer is tolerated; otherwise the caller's handle is cleared before the failure
  // returns.
  if (stream) *stream = nullptr;
  return AVIERR_FILEOPEN;
}
HRESULT AVIStreamReadFormat(PAVISTREAM, int32_t, void*, int32_t*) { return AVIERR_NODATA; }
int32_t AVIStreamLength(PAVISTREAM) { return 0; }
HRESULT AVIStreamInfoA(PAVISTREAM, AVISTREAMINFOA*, int32_t) { return AVIERR_NODATA; }
// The byte and sample counts stay unwritten, so check the result before using them.
HRESULT AVIStreamRead(PAVISTREAM, int32_t, int32_t, void*, int32_t, int32_t*, int32_t*) { return AVIERR_NODATA; }
uint32_t AVIStreamRelease(PAVISTREAM) { return 0; }
