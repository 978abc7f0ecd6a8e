// The PCX decoder.
#include "resources/pcx.h"

bool DecodePcx(const char*, int, int, uint8_t*, int, int, int, int) { return false; }
