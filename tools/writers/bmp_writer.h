// SPDX-License-Identifier: GPL-2.0-or-later
// Windows bitmaps with an alpha channel: the format SDL reads without any image library.
#pragma once
#include <cstdint>
#include <vector>

namespace bmpwriter {

// A 32-bit bottom-up bitmap with a version 4 header and bit-field masks for red, green, blue and
// alpha, from width x height red, green, blue, alpha bytes (top row first); empty when the sizes
// do not match the bytes or a side is 0.
std::vector<uint8_t> EncodeBmpRgba(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace bmpwriter
