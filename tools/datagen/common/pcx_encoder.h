// The PCX writer of the data generator: 24-bit images as three 8-bit planes, run-length encoded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/image.h"

namespace datagen {

// The whole file: a 128-byte header (version 5, encoding 1, 8 bits, three planes, even bytes per
// line) and each scan line as its red, green and blue plane, padding bytes 0. Runs stop at the end
// of every plane's line, are at most 63 long, and every byte of 0xC0 or more is stored as a run so
// that it is never read as a count.
std::vector<uint8_t> EncodePcx(const Image& image);

// Writes EncodePcx(image) to `path`; returns 1 on success, 0 on failure.
int WritePcx(const std::string& path, const Image& image);

}  // namespace datagen
