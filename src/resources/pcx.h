// SPDX-License-Identifier: GPL-2.0-or-later
// The PCX decoder: 24-bit, three-plane, run-length encoded images straight into locked surface memory.
#pragma once
#include <cstdint>

// Decodes `fileName` (through the game file layer) with its top-left pixel at (x, y) of the
// destination. Plane k goes to byte (planes - 1 - k) of each pixel, and only as many bytes of a
// pixel as the image has planes are written (a three-plane image leaves a 4-byte pixel's fourth byte
// as it was). The image is clipped to surfaceWidth x surfaceHeight and never writes
// outside it nor reads outside its buffer, whatever the file holds. A file that ends early completes
// with the bytes its read buffer repeats, unless those can never complete the image: then the decode
// ends with what it wrote. Returns true when decoded.
bool DecodePcx(const char* fileName, int x, int y, uint8_t* destination, int pitch, int bytesPerPixel,
               int surfaceWidth, int surfaceHeight);
