// SPDX-License-Identifier: GPL-2.0-or-later
// A stand-in for libFuzzer's driver in the normal and sanitizer builds: runs a fuzz target's input
// function once on each file named, on every file of each directory named and, with --seeds, on the
// seeds the target writes for an empty corpus.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool ReadWhole(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The files of a directory in name order, or the path itself when it is a file; false when it is
// neither, so that a misspelt corpus fails the run instead of replaying nothing.
bool CollectInputs(const fs::path& path, std::vector<fs::path>& inputs) {
  std::error_code error;
  if (fs::is_regular_file(path, error)) {
    inputs.push_back(path);
    return true;
  }
  if (!fs::is_directory(path, error)) return false;
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(path, error)) {
    if (entry.is_regular_file(error)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  inputs.insert(inputs.end(), found.begin(), found.end());
  return !error;
}

// Lets the target write its seeds into a fresh empty directory, as it does for an empty corpus.
bool CollectSeeds(const char* program, fs::path& seedDir, std::vector<fs::path>& inputs) {
  if (LLVMFuzzerInitialize == nullptr) return true;
  char pattern[] = "/tmp/ombrix-replay-seeds-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return false;
  seedDir = pattern;
  std::string programArgument = program, dirArgument = seedDir.string();
  char* arguments[] = {programArgument.data(), dirArgument.data(), nullptr};
  int argc = 2;
  char** argv = arguments;
  LLVMFuzzerInitialize(&argc, &argv);
  return CollectInputs(seedDir, inputs);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  fs::path seedDir;
  bool seeds = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seeds") == 0) {
      seeds = true;
    } else if (!CollectInputs(argv[i], inputs)) {
      std::fprintf(stderr, "replay: no file or directory '%s'\n", argv[i]);
      return 2;
    }
  }
  if (seeds && !CollectSeeds(argv[0], seedDir, inputs)) {
    std::fprintf(stderr, "replay: cannot write the seeds\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  int replayed = 0;
  for (const fs::path& input : inputs) {
    if (!ReadWhole(input, bytes)) {
      std::fprintf(stderr, "replay: cannot read '%s'\n", input.c_str());
      return 2;
    }
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", input.c_str(), bytes.size());
    // An empty vector's data() may be null; libFuzzer always passes a valid pointer.
    const uint8_t none = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
    ++replayed;
  }
  if (!seedDir.empty()) {
    std::error_code ignored;
    fs::remove_all(seedDir, ignored);
  }
  std::printf("replayed %d inputs\n", replayed);
  return 0;
}
