// Fuzzes the archive reader and the member windows: any archive bytes, every member opened, sought,
// read and split into tokens. Nothing may read or write outside its buffers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "resources/archive.h"
#include "resources/game_file.h"
#include "resources/token_reader.h"

namespace {

const std::string& ArchivePath() {
  static const std::string path = "/tmp/ombrix-jf-fuzz-" + std::to_string(getpid()) + ".jf";
  return path;
}

void ExerciseMember(const char* name) {
  GameFile file = GameFileOpen(name, "rb");
  if (file == nullptr) return;
  uint8_t buffer[64];
  GameFileRead(buffer, 3, 7, file);
  GameFileSeek(file, -5, 2);
  GameFileRead(buffer, 1, sizeof buffer, file);
  GameFileSeek(file, 1, 1);
  GameFileTell(file);
  GameFileClose(file);
  TokenReader reader(name);
  for (int tokens = 0; tokens < 64; ++tokens) {
    char* token = reader.NextToken();
    if (token == nullptr) break;
    delete[] token;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(ArchivePath().c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  JfOpenArchive(ArchivePath().c_str());
  int members = 0;
  for (const JfDirEntry* entry = JfDirectory.head; entry != nullptr && members < 16; entry = entry->next, ++members) {
    ExerciseMember(entry->name);
  }
  JfResetArchive();
  return 0;
}
