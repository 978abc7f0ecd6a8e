// PCX encoding: header, planes per scan line, run-length runs within each plane's line.
#include "common/pcx_encoder.h"

#include <cstdio>

namespace datagen {

namespace {

// Turns an Image into the bytes of a PCX file in memory and then writes them out in one go.
// EncodePcx starts from the header and appends each row as three plane lines, each packed on its
// own by AppendRuns. The line length in the header and the length of the packed lines both come
// from BytesPerLine and must agree.
constexpr int kHeaderSize = 128;
constexpr int kPlanes = 3;
// The two top bits mark a count byte, which leaves six bits for the length.
constexpr int kMaxRun = 63;
constexpr uint8_t kCountFlag = 0xC0;

void PutWord(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

int BytesPerLine(int width) { return (width + 1) & ~1; }

std::vector<uint8_t> Header(int width, int height) {
  std::vector<uint8_t> h(kHeaderSize, 0);
  h[0] = 0x0A;  // manufacturer
  h[1] = 5;     // version 3.0 with 24-bit support
  h[2] = 1;     // run-length encoding
  h[3] = 8;     // bits per pixel per plane
  // The header holds the last column and row, not the size: a width of 640 is stored as 639, bytes
  // 7F 02.
  PutWord(h, 8, width - 1);
  PutWord(h, 10, height - 1);
  PutWord(h, 12, 72);
  PutWord(h, 14, 72);
  h[65] = kPlanes;
  PutWord(h, 66, BytesPerLine(width));
  PutWord(h, 68, 1);  // colour palette interpretation
  return h;
}

void AppendRuns(std::vector<uint8_t>& out, const std::vector<uint8_t>& line) {
  size_t i = 0;
  while (i < line.size()) {
    const uint8_t v = line[i];
    size_t run = 1;
    while (i + run < line.size() && line[i + run] == v && run < kMaxRun) ++run;
    // The bytes 05 05 05 C8 become C3 05 C1 C8: C8 stands alone but still needs a count.
    if (run > 1 || v >= kCountFlag) out.push_back(static_cast<uint8_t>(kCountFlag | run));
    out.push_back(v);
    i += run;
  }
}

uint8_t Sample(Rgb c, int plane) { return plane == 0 ? c.r : plane == 1 ? c.g : c.b; }

}  // namespace

std::vector<uint8_t> EncodePcx(const Image& image) {
  std::vector<uint8_t> out = Header(image.Width(), image.Height());
  std::vector<uint8_t> line(BytesPerLine(image.Width()));
  for (int y = 0; y < image.Height(); ++y)
    for (int plane = 0; plane < kPlanes; ++plane) {
      for (int x = 0; x < int(line.size()); ++x)
        line[x] = x < image.Width() ? Sample(image.At(x, y), plane) : 0;
      AppendRuns(out, line);
    }
  return out;
}

int WritePcx(const std::string& path, const Image& image) {
  const std::vector<uint8_t> bytes = EncodePcx(image);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the condition so that the file is closed even after a short write; it
  // can fail itself when it flushes buffered data.
  return (std::fclose(f) == 0 && written) ? 1 : 0;
}

}  // namespace datagen
