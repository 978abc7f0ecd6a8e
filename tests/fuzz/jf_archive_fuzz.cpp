// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the archive reader and the member windows: any archive bytes opened as the archive, then
// every member opened, read to its end, sought within and outside its window, and split into tokens.
// What a member yields is checked against the archive's own bytes in the member's window.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "../unit/resources/archive_fixture.h"
#include "fuzz_support.h"
#include "resources/archive.h"
#include "resources/game_file.h"
#include "resources/token_reader.h"

namespace {

using fuzzsupport::Bytes;
using fuzzsupport::Fail;

constexpr const char* kArchiveName = "vexlin.jf";

// The bytes a member of this window holds: those of the archive file inside it (none past its end).
struct Window {
  int64_t size = 0;
  Bytes expected;
};

Window WindowOf(const JfDirEntry& entry, const uint8_t* archive, size_t archiveSize) {
  Window w;
  w.size = entry.size;
  const int64_t from = std::min<int64_t>(entry.offset, static_cast<int64_t>(archiveSize));
  const int64_t to = std::clamp<int64_t>(int64_t{entry.offset} + std::max(entry.size, 0), from,
                                         static_cast<int64_t>(archiveSize));
  w.expected.assign(archive + from, archive + to);
  return w;
}

// Reads the member to its end in pieces of growing size; every byte must be the archive's.
void ReadWhole(GameFile file, const Window& w) {
  Bytes got;
  uint8_t buffer[97];
  for (size_t piece = 1;; piece = (piece * 7 + 13) % sizeof buffer + 1) {  // 1 to 97 bytes
    const size_t n = GameFileRead(buffer, 1, piece, file);
    if (n > piece) Fail("read more than asked", static_cast<long>(n));
    if (n == 0) break;
    got.insert(got.end(), buffer, buffer + n);
    if (got.size() > w.expected.size()) Fail("read past the window", static_cast<long>(got.size()));
  }
  if (got != w.expected) Fail("member bytes differ from the archive's", static_cast<long>(got.size()));
  if (GameFileRead(buffer, 1, 1, file) != 0) Fail("read after the end", 0);
}

// Seeks inside and outside the window: a refused seek leaves the position, an accepted one lands
// where it should and reads the archive's bytes from there.
void Seeks(GameFile file, const Window& w) {
  struct Seek {
    long offset;
    int origin;
  };
  const long size = static_cast<long>(w.size);
  const Seek seeks[] = {{0, SEEK_END}, {size / 2, SEEK_SET}, {1, SEEK_CUR},  {-3, SEEK_CUR}, {size + 1, SEEK_SET},
                        {-1, SEEK_SET}, {1, SEEK_END},       {-size, SEEK_END}, {0, 7},     {size, SEEK_SET}};
  for (const Seek& seek : seeks) {
    const long before = GameFileTell(file);
    const long target = seek.origin == SEEK_SET ? seek.offset
                        : seek.origin == SEEK_CUR ? before + seek.offset
                        : seek.origin == SEEK_END ? size + seek.offset
                                                  : -1;
    const bool allowed = before >= 0 && size >= 0 && target >= 0 && target <= size;
    const int result = GameFileSeek(file, seek.offset, seek.origin);
    const long after = GameFileTell(file);
    if (!allowed) {
      if (result == 0) Fail("seek outside the window accepted", target);
      if (after != before) Fail("refused seek moved the position", after);
      continue;
    }
    if (result != 0) continue;  // the stream itself may refuse a position past the file's end
    if (after != target) Fail("seek landed elsewhere", after);
    uint8_t byte = 0;
    const bool inFile = static_cast<size_t>(target) < w.expected.size();
    const size_t n = GameFileRead(&byte, 1, 1, file);
    if (n != (inFile ? 1u : 0u)) Fail("read after a seek", target);
    if (inFile && byte != w.expected[static_cast<size_t>(target)]) Fail("byte after a seek", target);
  }
  // Whole elements only: a partial element at the window's end is not read.
  if (size >= 0 && GameFileSeek(file, 0, SEEK_SET) == 0) {
    const size_t elements = GameFileRead(nullptr, 1, 1, file);
    if (elements != 0) Fail("read into no buffer", 0);
    static uint8_t big[1 << 16];
    const size_t elementSize = w.expected.size() + 1;
    if (elementSize <= sizeof big && GameFileRead(big, elementSize, 1, file) != 0) Fail("partial element read", 0);
  }
}

bool IsSeparator(uint8_t byte) { return byte == '\n' || byte == '\r' || byte == ' ' || byte == '\t'; }

// The tokens of the member as the token reader must give them: separator-ended runs of other bytes.
void Tokens(const char* name, const Window& w) {
  TokenReader reader(name);
  if (!reader.IsOpen()) Fail("token reader did not open a member", 0);
  size_t at = 0;
  for (;;) {
    std::string expected;
    while (at < w.expected.size() && IsSeparator(w.expected[at])) ++at;
    bool ended = false;
    while (at < w.expected.size()) {
      const uint8_t byte = w.expected[at++];
      if (IsSeparator(byte)) {
        ended = true;
        break;
      }
      expected.push_back(static_cast<char>(byte));
    }
    char* token = reader.NextToken();
    if (!ended) {
      if (token != nullptr) Fail("token past the end of the member", static_cast<long>(at));
      return;
    }
    if (token == nullptr) Fail("token missing", static_cast<long>(at));
    // Byte by byte up to the first difference: a token may hold 0 bytes.
    bool same = true;
    for (size_t i = 0; i <= expected.size() && same; ++i) same = token[i] == expected.c_str()[i];
    delete[] token;
    if (!same) Fail("token differs", static_cast<long>(at));
  }
}

void ExerciseMember(const JfDirEntry& entry, const uint8_t* archive, size_t archiveSize) {
  // A later entry of the same name is never opened: the first one answers for the name.
  if (JfFindEntry(entry.name.c_str()) != &entry) return;
  GameFile file = GameFileOpen(entry.name.c_str(), "rb");
  if (file == nullptr) return;
  // A member that cannot be reached falls back to a plain file of that name, which may be any path.
  if (!file.member) {
    GameFileClose(file);
    return;
  }
  const Window w = WindowOf(entry, archive, archiveSize);
  if (GameFileTell(file) != 0) Fail("a member opens at a position other than 0", GameFileTell(file));
  ReadWhole(file, w);
  Seeks(file, w);
  if (file.windowStart != entry.offset || file.windowSize != entry.size) Fail("member window differs", 0);
  GameFileClose(file);
  Tokens(entry.name.c_str(), w);
}

Bytes Archive(const jffixture::ArchiveBuilder& builder) {
  const std::string bytes = builder.Build();
  return Bytes(bytes.begin(), bytes.end());
}

std::vector<Bytes> Seeds() {
  const Bytes pcx = fuzzsupport::PcxBytes(9, 4);
  const std::string picture(pcx.begin(), pcx.end());
  const std::string level = "Background back.pcx\nField 215 19\nTheme 2\nend\n";
  std::vector<Bytes> seeds;
  {
    jffixture::ArchiveBuilder b;  // a plain archive of a level file, a picture and a settings file
    b.AddMember("theme1.dat", level);
    b.AddMember("back.pcx", picture);
    b.AddMember("vexlin.cfg", "sfx 1 music 0 level 3 end\n");
    seeds.push_back(Archive(b));
  }
  {
    jffixture::ArchiveBuilder b;  // duplicate and near-duplicate names, an empty member, name key 0
    b.AddMember("a.dat", "one two\tthree\r\n");
    b.AddMember("a.dat", "second of the name\n");
    b.AddMember("A.dat", "letter case differs ");
    b.AddMember("empty", "");
    b.PadToKey(0);
    seeds.push_back(Archive(b));
  }
  {
    jffixture::ArchiveBuilder b;  // overlapping windows, one past the end, negative fields, a long name
    const int32_t at = b.AddData(level + "tail of the data without separator");
    b.AddEntry("whole", at, static_cast<int32_t>(level.size()) + 34);
    b.AddEntry("inner", at + 5, 10);
    b.AddEntry("beyond", at + 20, 100000);
    b.AddEntry("negative-size", at, -5);
    b.AddEntry("negative-offset", -40, 10);
    b.AddEntry(std::string(99, 'n'), at, 3);
    b.tail = std::string(120, 'x');  // a name that never ends
    seeds.push_back(Archive(b));
  }
  {
    jffixture::ArchiveBuilder b;  // the last entry cut inside its size field
    b.AddMember("theme2.dat", level);
    b.tail = "cut";
    Bytes bytes = Archive(b);
    bytes.insert(bytes.end(), {0x10, 0, 0, 0, 0x05, 0});
    seeds.push_back(bytes);
  }
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzsupport::PrepareRun(argc, argv, Seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::InWorkDir inWorkDir;
  fuzzsupport::WriteBytes(kArchiveName, data, size);
  JfOpenArchive(kArchiveName);
  for (const JfDirEntry& entry : JfDirectory) ExerciseMember(entry, data, size);
  JfResetArchive();
  return 0;
}
