// SPDX-License-Identifier: GPL-2.0-or-later
// The game file layer: archive members confined to their windows inside the archive, plain files
// otherwise, behind one kind of handle.
#include "resources/game_file.h"

#include <string>

#include "common/log.h"
#include "platform/core/core_files.h"
#include "resources/archive.h"

namespace {
// Looks a name up in the archive first and among the host's files second, and records in the
// handle's member flag which one answered. Reads, seeks and tells branch on that flag: plain files
// go straight to the C library, members through helpers that convert between archive positions and
// positions counted from the window's start. The handle stores no position, only the stream has
// one, so copies of a handle move together.
GameFile PlainFile(std::FILE* stream) {
  GameFile file;
  file.stream = stream;
  return file;
}

GameFile MemberFile(const JfMember& member) {
  GameFile file = PlainFile(member.stream);
  file.member = true;
  file.windowStart = member.offset;
  file.windowSize = member.size;
  return file;
}

// The handle's position counted from the member's first byte, or -1.
long MemberPosition(const GameFile& member) {
  const long position = std::ftell(member.stream);
  return position < 0 ? -1 : position - member.windowStart;
}

size_t ReadMember(const GameFile& member, void* buffer, size_t elementSize, size_t count) {
  const long position = MemberPosition(member);
  if (position < 0 || position >= member.windowSize || elementSize == 0) return 0;
  // The check above keeps the difference positive before the unsigned cast. In a window of 10
  // bytes at position 4, elements of 4 bytes give 6 / 4 = 1, and the last 2 bytes stay unread.
  const size_t wholeElementsLeft = static_cast<size_t>(member.windowSize - position) / elementSize;
  const size_t elements = count < wholeElementsLeft ? count : wholeElementsLeft;
  if (elements == 0) return 0;
  return std::fread(buffer, elementSize, elements, member.stream);
}

int SeekMember(const GameFile& member, long offset, int origin) {
  long base = 0;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = MemberPosition(member); break;
    case SEEK_END: base = member.windowSize; break;
    default: return -1;
  }
  if (base < 0) return -1;
  long target = 0;
  // The end itself is a valid target: in a window of 10, SEEK_END with 0 gives 10, where reads
  // return 0; with 1 it gives 11 and is refused.
  if (__builtin_add_overflow(base, offset, &target) || target < 0 || target > member.windowSize) return -1;
  return std::fseek(member.stream, member.windowStart + target, SEEK_SET);
}
}  // namespace

GameFile GameFileOpen(const char* name, const char* mode) {
  LogPrintf("Entered JFOPen...");
  const JfMember member = JfOpen(name, mode);
  if (member.stream != nullptr) return MemberFile(member);
  LogPrintf("Could not find file in datafile.. using normal open");
  std::string refused;
  std::FILE* plain = HostOpen(name, mode, &refused);
  // A folder, a FIFO or a device where a file should be is left alone and said.
  if (plain == nullptr && !refused.empty()) LogPrintf("Not opened: %s", refused.c_str());
  return PlainFile(plain);
}

size_t GameFileRead(void* buffer, size_t elementSize, size_t count, GameFile file) {
  if (file == nullptr || buffer == nullptr) return 0;
  if (file.member) return ReadMember(file, buffer, elementSize, count);
  return std::fread(buffer, elementSize, count, file.stream);
}

int GameFileSeek(GameFile file, long offset, int origin) {
  if (file == nullptr) return -1;
  if (file.member) return SeekMember(file, offset, origin);
  return std::fseek(file.stream, offset, origin);
}

long GameFileTell(GameFile file) {
  if (file == nullptr) return -1;
  if (file.member) return MemberPosition(file);
  return std::ftell(file.stream);
}

// The handle comes by value, so the caller's copy still holds the closed stream and does not
// compare equal to nullptr; it must not be used again.
int GameFileClose(GameFile file) {
  if (file == nullptr) return EOF;
  return std::fclose(file.stream);
}
