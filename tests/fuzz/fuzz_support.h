// SPDX-License-Identifier: GPL-2.0-or-later
// What the fuzz targets share: a private working directory, input splitting, small valid files to
// seed an empty corpus with, and a loud stop for a broken guard.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/loop/loop_start.h"
#include "writers/pcx_writer.h"
#include "writers/wave_writer.h"

namespace fuzzsupport {

using Bytes = std::vector<uint8_t>;

constexpr const char* kWorkDirPrefix = "ombrix-fuzz-";

// Removes the work directories of fuzz processes that no longer run (a worker that is stopped or
// ends without the exit handlers leaves its directory behind).
inline void RemoveStaleWorkDirs() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/tmp", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kWorkDirPrefix, 0) != 0) continue;
    const std::string pid = name.substr(std::strlen(kWorkDirPrefix));
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!std::filesystem::exists("/proc/" + pid, ignored)) std::filesystem::remove_all(entry.path(), ignored);
  }
}

// A directory of this process's own under /tmp, where the relative names the game opens land.
// Made once, removed at exit.
inline const std::string& WorkDir() {
  static const std::string* dir = [] {
    RemoveStaleWorkDirs();
    auto* path = new std::string(std::string("/tmp/") + kWorkDirPrefix + std::to_string(getpid()));  // outlives the exit handler
    std::filesystem::create_directories(*path + "/data");
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(WorkDir(), ignored);
    });
    return path;
  }();
  return *dir;
}

// The work directory is the working directory only while one input runs: libFuzzer writes its
// corpus between inputs, relative to the directory it was started in.
class InWorkDir {
 public:
  InWorkDir() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(WorkDir()); }
  ~InWorkDir() { std::filesystem::current_path(previous_); }
  InWorkDir(const InWorkDir&) = delete;
  InWorkDir& operator=(const InWorkDir&) = delete;

 private:
  std::filesystem::path previous_;
};

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, out);
  std::fclose(out);
}
inline void WriteBytes(const std::string& path, const Bytes& bytes) { WriteBytes(path, bytes.data(), bytes.size()); }
inline void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Takes parameter bytes off the front of an input; a short input reads as zeros.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A value in [low, low + span).
  int Range(int low, int span) { return low + Byte() % span; }
  const uint8_t* Rest() const { return data_ + at_; }
  size_t RestSize() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Stops the run with a message naming the broken guard, so libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what, long where) {
  std::fprintf(stderr, "fuzz guard broken: %s at %ld\n", what, where);
  std::abort();
}

inline void PutLe(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void PutText(Bytes& out, const char* text) {
  while (*text != 0) out.push_back(static_cast<uint8_t>(*text++));
}

// A PCX file of `planes` planes whose bytes follow a simple pattern, from the PCX writer.
inline Bytes PcxBytes(int width, int height, int planes = 3, int seed = 0) {
  pcxwriter::Image image{width, height, planes, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int plane = 0; plane < planes; ++plane) {
        image.samples.push_back(static_cast<uint8_t>((x / 3 + y * 7 + plane * 50 + seed) * 37));
      }
    }
  }
  return pcxwriter::Encode(image);
}

// A PCM RIFF WAVE file of `frames` frames of a sawtooth, from the WAVE writer.
inline Bytes WaveBytes(int frames, int channels, int bits, uint32_t rate) {
  std::vector<int32_t> values;
  for (int i = 0; i < frames * channels; ++i) values.push_back(i * 997);
  return wavewriter::Encode(values, channels, bits, rate);
}

// The non-option arguments of the command line that are empty directories: corpora to seed.
inline std::vector<std::string> EmptyCorpusDirs(int argc, char** argv) {
  std::vector<std::string> dirs;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    DIR* dir = opendir(argv[i]);
    if (dir == nullptr) continue;
    bool empty = true;
    for (dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) empty = false;
    }
    closedir(dir);
    if (empty) dirs.push_back(argv[i]);
  }
  return dirs;
}

// For LLVMFuzzerInitialize: starts the platform as the game's main does, writes `seeds` as files seed-0, seed-1, ... into every empty corpus
// directory of the command line, and sends crash files to the starting directory unless the
// command line says where (a crash is written while the work directory is current).
inline void PrepareRun(int* argc, char*** argv, const std::vector<Bytes>& seeds) {
  StartPlatform();
  for (const std::string& dir : EmptyCorpusDirs(*argc, *argv)) {
    for (size_t i = 0; i < seeds.size(); ++i) WriteBytes(dir + "/seed-" + std::to_string(i), seeds[i]);
  }
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0 || std::strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0)
      return;
  }
  static std::string prefix = "-artifact_prefix=" + std::filesystem::current_path().string() + "/";
  static std::vector<char*> arguments;
  arguments.assign(*argv, *argv + *argc);
  arguments.push_back(prefix.data());
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
}

// Parameter bytes followed by a file's bytes: one seed input.
inline Bytes Join(const Bytes& parameters, const Bytes& file) {
  Bytes out = parameters;
  out.insert(out.end(), file.begin(), file.end());
  return out;
}
inline Bytes Join(const Bytes& parameters, const std::string& text) {
  return Join(parameters, Bytes(text.begin(), text.end()));
}

}  // namespace fuzzsupport
