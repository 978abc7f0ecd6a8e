// SPDX-License-Identifier: GPL-2.0-or-later
// The game file layer: archive members confined to their windows inside the archive, plain files
// otherwise, behind one kind of handle.
#include "resources/game_file.h"

#include <new>
#include <string>

#include "common/log.h"
#include "platform/core/core_files.h"
#include "resources/archive.h"

OpenMemberRegistry OpenMemberList;

namespace {
// The member entry of a handle, looked for only while the archive is enabled.
const OpenMember* MemberOf(GameFile file) { return JfEnabled ? FindOpenMember(file) : nullptr; }

// The handle's position counted from the member's first byte, or -1.
long MemberPosition(const OpenMember& member) {
  const long position = std::ftell(member.handle);
  return position < 0 ? -1 : position - member.windowStart;
}

size_t ReadMember(const OpenMember& member, void* buffer, size_t elementSize, size_t count) {
  const long position = MemberPosition(member);
  if (position < 0 || position >= member.windowSize || elementSize == 0) return 0;
  const size_t wholeElementsLeft = static_cast<size_t>(member.windowSize - position) / elementSize;
  const size_t elements = count < wholeElementsLeft ? count : wholeElementsLeft;
  if (elements == 0) return 0;
  return std::fread(buffer, elementSize, elements, member.handle);
}

int SeekMember(const OpenMember& member, long offset, int origin) {
  long base = 0;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = MemberPosition(member); break;
    case SEEK_END: base = member.windowSize; break;
    default: return -1;
  }
  if (base < 0) return -1;
  long target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target < 0 || target > member.windowSize) return -1;
  return std::fseek(member.handle, member.windowStart + target, SEEK_SET);
}
}  // namespace

GameFile GameFileOpen(const char* name, const char* mode) {
  LogPrintf("Entered JFOPen...");
  GameFile file = JfOpen(name, mode);
  if (file != nullptr) return file;
  LogPrintf("Could not find file in datafile.. using normal open");
  std::string refused;
  file = HostOpen(name, mode, &refused);
  // A folder, a FIFO or a device where a file should be is left alone and said.
  if (file == nullptr && !refused.empty()) LogPrintf("Not opened: %s", refused.c_str());
  return file;
}

size_t GameFileRead(void* buffer, size_t elementSize, size_t count, GameFile file) {
  if (file == nullptr || buffer == nullptr) return 0;
  if (const OpenMember* member = MemberOf(file)) return ReadMember(*member, buffer, elementSize, count);
  return std::fread(buffer, elementSize, count, file);
}

int GameFileSeek(GameFile file, long offset, int origin) {
  if (file == nullptr) return -1;
  if (const OpenMember* member = MemberOf(file)) return SeekMember(*member, offset, origin);
  return std::fseek(file, offset, origin);
}

long GameFileTell(GameFile file) {
  if (file == nullptr) return -1;
  if (const OpenMember* member = MemberOf(file)) return MemberPosition(*member);
  return std::ftell(file);
}

int GameFileClose(GameFile file) {
  if (file == nullptr) return EOF;
  // The entry goes whether or not the archive is enabled: a closed stream's address can come back
  // from a later open, and must not find a stale window then.
  OpenMember* previous = nullptr;
  for (OpenMember* member = OpenMemberList.head; member != nullptr; previous = member, member = member->next) {
    if (member->handle != file) continue;
    (previous != nullptr ? previous->next : OpenMemberList.head) = member->next;
    if (OpenMemberList.tail == member) OpenMemberList.tail = previous;
    delete member;
    break;
  }
  return std::fclose(file);
}

void RegisterOpenMember(GameFile handle, int32_t windowStart, int32_t windowSize) {
  OpenMember* member = new (std::nothrow) OpenMember{handle, windowStart, windowSize, nullptr};
  if (member == nullptr) return;
  (OpenMemberList.tail != nullptr ? OpenMemberList.tail->next : OpenMemberList.head) = member;
  OpenMemberList.tail = member;
}

const OpenMember* FindOpenMember(GameFile handle) {
  for (const OpenMember* member = OpenMemberList.head; member != nullptr; member = member->next) {
    if (member->handle == handle) return member;
  }
  return nullptr;
}

void ForgetOpenMembers() {
  while (OpenMember* member = OpenMemberList.head) {
    OpenMemberList.head = member->next;
    delete member;
  }
  OpenMemberList.tail = nullptr;
}
