// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures of surfaces for tests and tools: binary PPM (P6) and PNG (stored deflate, no zlib).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IDirectDrawSurface;

namespace imagedump {

// The surface's pixels as red, green, blue bytes, top row first; empty for a null surface.
std::vector<uint8_t> SurfaceRgb(const IDirectDrawSurface* surface);

// Encoders of width x height red, green, blue bytes; empty when the sizes do not match the bytes
// or a side is 0.
std::vector<uint8_t> EncodePpm(int width, int height, const std::vector<uint8_t>& rgb);
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb);
// The same with a fourth byte of opacity per pixel (red, green, blue, alpha).
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);

// Writes the surface to a file; false when there is no surface or the file cannot be written.
bool DumpPpm(const IDirectDrawSurface* surface, const std::string& path);
bool DumpPng(const IDirectDrawSurface* surface, const std::string& path);

// The checksums of the PNG format: CRC-32 of its chunks, Adler-32 of its zlib stream.
uint32_t Crc32(const uint8_t* data, size_t size);
uint32_t Adler32(const uint8_t* data, size_t size);

}  // namespace imagedump
