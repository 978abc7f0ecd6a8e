// The PCX decoder: 24-bit, three-plane, run-length encoded images straight into locked surface memory.
#pragma once
#include <cstdint>

// Decodes `fileName` (through the game file layer) with its top-left pixel at (x, y) of the
// destination. Plane k goes to byte (planes - 1 - k) of each pixel; the fourth byte of a 4-byte
// pixel is never written. The image is clipped to surfaceWidth x surfaceHeight and never writes
// outside it nor reads outside its buffer, whatever the file holds. Returns true when decoded.
bool DecodePcx(const char* fileName, int x, int y, uint8_t* destination, int pitch, int bytesPerPixel,
               int surfaceWidth, int surfaceHeight);
