// SPDX-License-Identifier: GPL-2.0-or-later
// PCX decoding against SDL2_image's IMG_Load on the same files: three 640 x 480 pictures of different
// run lengths from plain files, and the game's own images from its archive; the file read counts in both.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "compare.h"
#include "resources/archive.h"
#include "resources/pcx.h"
#include "writers/pcx_writer.h"

#if OMBRIX_HAVE_SDL2_IMAGE
#include <SDL2/SDL_image.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 480, kBytesPerPixel = 4;
constexpr int kPitch = kWidth * kBytesPerPixel;

OMBRIX_COMPARISON({"decode_pcx_640x480_photo", "IMG_Load", bench::Goal::kSpeedAtLeast, 3.0});
OMBRIX_COMPARISON({"decode_pcx_640x480_mid", "IMG_Load", bench::Goal::kSpeedAtLeast, 3.0});
OMBRIX_COMPARISON({"decode_pcx_640x480_flat", "IMG_Load", bench::Goal::kSpeedAtLeast, 3.0});
OMBRIX_COMPARISON({"decode_pcx_game_images", "IMG_Load", bench::Goal::kSpeedAtLeast, 3.0});

enum class Kind { kPhoto, kMid, kFlat };

// Photo: smooth shading with noise in the low bits, nearly no runs. Mid: bands of flat colour broken
// by a sparse dither, runs of a few to a few dozen. Flat: large areas of one colour, runs of 63.
pcxwriter::Image MakePicture(Kind kind) {
  pcxwriter::Image picture{kWidth, kHeight, 3, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 3)};
  uint32_t noise = 12345;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      noise = noise * 1103515245u + 12345u;
      const int grain = static_cast<int>(noise >> 27);  // 0..31
      uint8_t* p = &picture.samples[(static_cast<size_t>(y) * kWidth + x) * 3];
      for (int k = 0; k < 3; ++k) {
        int value = 0;
        switch (kind) {
          case Kind::kPhoto:
            value = (x * (k + 1) / 3 + y * (3 - k) / 4 + grain) & 0xFF;
            break;
          case Kind::kMid:
            value = ((x / 24 + y / 16) * (40 + 30 * k)) & 0xF0;
            if (grain == 0) value ^= 0x0F;
            break;
          case Kind::kFlat:
            value = (x < kWidth / 2) == (y < kHeight / 2) ? 0x20 * (k + 1) : 0xE0 - 0x30 * k;
            break;
        }
        p[k] = static_cast<uint8_t>(value);
      }
    }
  }
  return picture;
}

// The build directory, found from this program's own place in it (BUILD/bench/ombrix_bench).
fs::path BuildDir() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

// A scratch directory for this run's files, removed at exit.
const fs::path& ScratchDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("ombrix-pcx-bench-" + std::to_string(getpid()));
    fs::create_directories(d);
    std::atexit([] {
      std::error_code error;
      fs::remove_all(ScratchDir(), error);
    });
    return d;
  }();
  return dir;
}

std::string PictureFile(Kind kind) {
  static const char* const names[] = {"photo.pcx", "mid.pcx", "flat.pcx"};
  const fs::path path = ScratchDir() / names[static_cast<int>(kind)];
  if (!fs::exists(path)) {
    const std::vector<uint8_t> bytes = pcxwriter::Encode(MakePicture(kind));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
  }
  return path.string();
}

// The images of the game's archive, by member name, and their plain copies (extracted with jftool).
struct GameImages {
  std::vector<std::string> members;
  std::vector<std::string> copies;
  bool ready = false;
};

const GameImages& TheGameImages() {
  static const GameImages images = [] {
    GameImages result;
    const fs::path archive = BuildDir() / "game" / "data" / "vexlin.jf";
    const fs::path jftool = BuildDir() / "tools" / "jftool";
    const fs::path copies = ScratchDir() / "game";
    fs::create_directories(copies);
    const std::string command =
        "'" + jftool.string() + "' extract '" + archive.string() + "' -C '" + copies.string() + "' >/dev/null";
    if (!fs::exists(archive) || std::system(command.c_str()) != 0) return result;
    JfOpenArchive(archive.c_str());
    if (!JfEnabled) return result;
    for (const JfDirEntry& entry : JfDirectory) {
      const std::string& name = entry.name;
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".pcx") != 0) continue;
      result.members.push_back(name);
      result.copies.push_back((copies / name).string());
    }
    result.ready = !result.members.empty();
    return result;
  }();
  return images;
}

// Ours: the image decoded into a 640 x 480 32-bit surface, as the game's loaders do.
bool Decode(const std::string& name, std::vector<uint8_t>& surface) {
  return DecodePcx(name.c_str(), 0, 0, surface.data(), kPitch, kBytesPerPixel, kWidth, kHeight);
}

void BM_DecodePictureOurs(benchmark::State& state, Kind kind) {
  const std::string name = PictureFile(kind);
  std::vector<uint8_t> surface(static_cast<size_t>(kPitch) * kHeight);
  for (auto _ : state) {
    if (!Decode(name, surface)) {
      state.SkipWithError("DecodePcx failed");
      return;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_DecodeGameImagesOurs(benchmark::State& state) {
  const GameImages& images = TheGameImages();
  if (!images.ready) {
    state.SkipWithError("no game archive or jftool in the build");
    return;
  }
  std::vector<uint8_t> surface(static_cast<size_t>(kPitch) * kHeight);
  for (auto _ : state) {
    for (const std::string& member : images.members) {
      if (!Decode(member, surface)) {
        state.SkipWithError("DecodePcx failed");
        return;
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(images.members.size()));
}

// A header that claims 255 planes of 32767 bytes per line over a few data bytes, into a 640 x 480
// surface: what lands outside the surface costs no more than the passes over the buffer it takes.
void BM_DecodeHostileHeader(benchmark::State& state) {
  std::vector<uint8_t> bytes = pcxwriter::Encode(pcxwriter::Image{1, 1, 3, {1, 2, 3}});
  bytes.resize(128);
  bytes[8] = bytes[9] = bytes[10] = bytes[11] = bytes[66] = 0xFF;
  bytes[9] = bytes[11] = bytes[67] = 0x7F;
  bytes[65] = 255;
  bytes.insert(bytes.end(), {0xC5, 0x11, 0x22, 0xFF});
  const std::string path = (ScratchDir() / "hostile.pcx").string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    state.SkipWithError("cannot write the file");
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  std::vector<uint8_t> surface(static_cast<size_t>(kPitch) * kHeight);
  for (auto _ : state) {
    Decode(path, surface);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_DecodeHostileHeader)->Name("decode_pcx_hostile_header")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_DecodePictureOurs, photo, Kind::kPhoto)->Name("decode_pcx_640x480_photo/ours");
BENCHMARK_CAPTURE(BM_DecodePictureOurs, mid, Kind::kMid)->Name("decode_pcx_640x480_mid/ours");
BENCHMARK_CAPTURE(BM_DecodePictureOurs, flat, Kind::kFlat)->Name("decode_pcx_640x480_flat/ours");
BENCHMARK(BM_DecodeGameImagesOurs)->Name("decode_pcx_game_images/ours");

#if OMBRIX_HAVE_SDL2_IMAGE
// The peer: the file loaded to a surface and freed again.
bool Load(const std::string& path) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (surface == nullptr) return false;
  benchmark::DoNotOptimize(surface->pixels);
  SDL_FreeSurface(surface);
  return true;
}

void BM_DecodePicturePeer(benchmark::State& state, Kind kind) {
  const std::string path = PictureFile(kind);
  for (auto _ : state) {
    if (!Load(path)) {
      state.SkipWithError(IMG_GetError());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_DecodeGameImagesPeer(benchmark::State& state) {
  const GameImages& images = TheGameImages();
  if (!images.ready) {
    state.SkipWithError("no game archive or jftool in the build");
    return;
  }
  for (auto _ : state) {
    for (const std::string& copy : images.copies) {
      if (!Load(copy)) {
        state.SkipWithError(IMG_GetError());
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(images.copies.size()));
}

BENCHMARK_CAPTURE(BM_DecodePicturePeer, photo, Kind::kPhoto)->Name("decode_pcx_640x480_photo/peer");
BENCHMARK_CAPTURE(BM_DecodePicturePeer, mid, Kind::kMid)->Name("decode_pcx_640x480_mid/peer");
BENCHMARK_CAPTURE(BM_DecodePicturePeer, flat, Kind::kFlat)->Name("decode_pcx_640x480_flat/peer");
BENCHMARK(BM_DecodeGameImagesPeer)->Name("decode_pcx_game_images/peer");
#endif

}  // namespace
