// Decoding speed of full-screen and tile-sheet PCX images straight into surface memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/pcx.h"

namespace {

// A 24-bit PCX of a picture with short runs and literals, like the game's drawn screens.
std::vector<uint8_t> MakePcx(int width, int height) {
  const int bytesPerLine = width + (width & 1);
  std::vector<uint8_t> file(128, 0);
  file[0] = 0x0A;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  file[8] = static_cast<uint8_t>((width - 1) & 0xFF);
  file[9] = static_cast<uint8_t>((width - 1) >> 8);
  file[10] = static_cast<uint8_t>((height - 1) & 0xFF);
  file[11] = static_cast<uint8_t>((height - 1) >> 8);
  file[65] = 3;
  file[66] = static_cast<uint8_t>(bytesPerLine & 0xFF);
  file[67] = static_cast<uint8_t>(bytesPerLine >> 8);
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < 3; ++plane) {
      for (int x = 0; x < bytesPerLine;) {
        const auto value = static_cast<uint8_t>((x / 8 * 29 + y * 3 + plane * 70) & 0xFF);
        const int run = std::min(bytesPerLine - x, (x / 8) % 5 + 1);
        if (run > 1 || value >= 0xC0) file.push_back(static_cast<uint8_t>(0xC0 | run));
        file.push_back(value);
        x += run;
      }
    }
  }
  return file;
}

std::string WriteFixture(int width, int height) {
  const std::string name = "/tmp/ombrix_bench_" + std::to_string(width) + "x" + std::to_string(height) + ".pcx";
  const std::vector<uint8_t> bytes = MakePcx(width, height);
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return name;
}

void BM_DecodePcx(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int bytesPerPixel = static_cast<int>(state.range(2));
  const std::string name = WriteFixture(width, height);
  const int pitch = width * bytesPerPixel + 64;
  std::vector<uint8_t> surface(static_cast<size_t>(pitch) * height);
  for (auto _ : state) {
    const bool decoded = DecodePcx(name.c_str(), 0, 0, surface.data(), pitch, bytesPerPixel, width, height);
    benchmark::DoNotOptimize(decoded);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * width * height);
  std::remove(name.c_str());
}

}  // namespace

BENCHMARK(BM_DecodePcx)->Args({640, 480, 4})->Args({640, 480, 3})->Args({112, 400, 4})->Args({17, 17, 4});
