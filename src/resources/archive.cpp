// SPDX-License-Identifier: GPL-2.0-or-later
// The joined-file archive: its directory read into memory once, and a stream per opened member.
#include "resources/archive.h"

#include <cerrno>
#include <cstring>

#include "common/log.h"
#include "platform/core/core_files.h"

// Archive files are indexed first and members opened later. JfOpenArchive checks the magic,
// follows an offset to the directory and appends its entries here, then closes the file. JfOpen
// looks a name up in that shared list, reopens the archive the entry came from and hands back a
// stream placed at the member's first byte. Stored names are scrambled with a key that is the low
// byte of the directory offset. Nothing here locks the list or the flag.
std::vector<JfDirEntry> JfDirectory;
bool JfEnabled = false;

namespace {
// The cast back to 8 bits drops what the left shift pushed above the byte.
uint8_t RotateRight(uint8_t byte) {
  return static_cast<uint8_t>((byte >> kJfNameRotation) | (byte << (8 - kJfNameRotation)));
}
uint8_t RotateLeft(uint8_t byte) {
  return static_cast<uint8_t>((byte << kJfNameRotation) | (byte >> (8 - kJfNameRotation)));
}

// Assembles the value low byte first, whatever the host's byte order: 10 02 00 00 gives 528. On a
// short read `*value` stays as it was.
bool ReadInt32(std::FILE* file, int32_t* value) {
  uint8_t bytes[4];
  if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
  *value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

// A stored name up to its 0 byte into `name`; false at the end of the file or when the 0 byte does
// not come within the longest name.
bool ReadStoredName(std::FILE* file, char (&name)[kJfMaxNameBytes]) {
  for (int at = 0; at < kJfMaxNameBytes; ++at) {
    const int byte = std::fgetc(file);
    if (byte == EOF) return false;
    name[at] = static_cast<char>(byte);
    if (byte == 0) return true;
  }
  return false;
}

// The directory carries no entry count: reading goes on until no further name can be read. Entries
// added before a failed read stay in the list.
void ReadDirectory(std::FILE* file, const char* path, uint8_t key) {
  char name[kJfMaxNameBytes];
  while (ReadStoredName(file, name)) {
    JfDecodeName(name, key);
    int32_t offset = 0;
    int32_t size = 0;
    if (!ReadInt32(file, &offset) || !ReadInt32(file, &size)) {
      LogPrintf("ERROR - Cannot read from JF-file '%s'! - %s", path, std::strerror(errno));
      return;
    }
    JfDirectory.push_back(JfDirEntry{name, path, offset, size});
  }
}

// An offset equal to the file's length passes and gives an empty directory. A negative one passes
// too, and the caller's fseek refuses it.
bool DirectoryPastTheEnd(std::FILE* file, int32_t directoryOffset) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end >= 0 && directoryOffset > end;
}

// The header and the directory; false (after its log line) when the archive is not usable.
bool ReadArchive(std::FILE* file, const char* path) {
  char magic[sizeof kJfMagic];
  if (std::fread(magic, 1, sizeof magic, file) != sizeof magic) {
    LogPrintf("ERROR - Cannot read from JF-file '%s'! - %s", path, std::strerror(errno));
    return false;
  }
  if (std::memcmp(magic, kJfMagic, sizeof magic) != 0) {
    LogPrintf("ERROR - The JF-file '%s' is an invalid file-type!\n", path);
    return false;
  }
  int32_t directoryOffset = 0;
  if (!ReadInt32(file, &directoryOffset)) {
    LogPrintf("ERROR - Cannot read from JF-file '%s'! - %s", path, std::strerror(errno));
    return false;
  }
  // A seek past the end succeeds, so an offset beyond the file is refused here: it would read as an
  // empty directory and drop the archive without a word.
  const bool pastTheEnd = DirectoryPastTheEnd(file, directoryOffset);
  // No call has failed at this point, so errno is set for the log line below to have a reason to
  // print.
  if (pastTheEnd) errno = EINVAL;
  if (pastTheEnd || std::fseek(file, directoryOffset, SEEK_SET) != 0) {
    LogPrintf("ERROR - Cannot locate the JF-file '%s' directory! - %s", path, std::strerror(errno));
    return false;
  }
  // An offset of 0x1234 gives the key 0x34.
  ReadDirectory(file, path, static_cast<uint8_t>(directoryOffset & 0xFF));
  return true;
}

// The mode is later used to open the archive itself, so only reading modes are let through.
bool IsMemberMode(const char* mode) {
  return mode != nullptr && (std::strcmp(mode, "r") == 0 || std::strcmp(mode, "rb") == 0 || std::strcmp(mode, "rt") == 0);
}
}  // namespace

// May be called for several archives, whose entries pile up in one list.
void JfOpenArchive(const char* path) {
  std::FILE* file = HostOpen(path, "rb");
  if (file == nullptr) {
    LogPrintf("ERROR - Cannot open JF-file '%s'!\n", path != nullptr ? path : "");
    return;
  }
  ReadArchive(file, path);
  std::fclose(file);
  // Looks at the whole list, so a failed archive leaves members found earlier usable.
  if (!JfDirectory.empty()) JfEnabled = true;
}

// Exact, case-sensitive match; with duplicate names the entry read first wins. The pointer is into
// the vector, so opening another archive or a reset can invalidate it.
const JfDirEntry* JfFindEntry(const char* name) {
  if (!JfEnabled || name == nullptr) return nullptr;
  for (const JfDirEntry& entry : JfDirectory) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Each call opens a FILE of its own, so members keep separate positions; on success it is left
// open for the caller. The stream does not stop at the member's end: readers must keep to the
// returned size.
JfMember JfOpen(const char* name, const char* mode) {
  if (!JfEnabled) {
    LogPrintf("JF not enabled..");
    return {};
  }
  if (!IsMemberMode(mode)) {
    LogPrintf("Error in JfOpen - Bad open mode");
    return {};
  }
  const JfDirEntry* entry = JfFindEntry(name);
  if (entry == nullptr) {
    LogPrintf("Error in JfOpen - cannot find file");
    return {};
  }
  std::FILE* file = HostOpen(entry->archivePath.c_str(), mode);
  if (file == nullptr) {
    LogPrintf("Error in JfOpen - cannot open JF file");
    return {};
  }
  if (std::fseek(file, entry->offset, SEEK_SET) != 0) {
    LogPrintf("Error in JfOpen - cannot seek to position");
    std::fclose(file);
    return {};
  }
  // The stream's identity is its file descriptor.
  LogPrintf("The joined file '%s' was opened... (fpos=%i,fsize=%i,fp=%i)", entry->name.c_str(), entry->offset,
            entry->size, fileno(file));
  return JfMember{file, entry->offset, entry->size};
}

// Works in place and keeps the length. A sum that wraps to 0 would end the name early, so the key
// is stored instead: with key 0x34, a rotated 0xCC adds up to 0x100, and 0x34 is written. No other
// character yields the key, as that would take a rotated 0.
void JfEncodeName(char* name, uint8_t key) {
  for (; *name != '\0'; ++name) {
    const uint8_t stored = static_cast<uint8_t>(RotateRight(static_cast<uint8_t>(*name)) + key);
    *name = static_cast<char>(stored == 0 ? key : stored);
  }
}

void JfDecodeName(char* name, uint8_t key) {
  for (; *name != '\0'; ++name) {
    const uint8_t stored = static_cast<uint8_t>(*name);
    // Undoes the encoder's steps in reverse: a stored 0x34 under key 0x34 counts as 0, and 0 -
    // 0x34 wraps to 0xCC, ready to rotate back.
    const uint8_t shifted = static_cast<uint8_t>((stored == key ? 0 : stored) - key);
    *name = static_cast<char>(RotateLeft(shifted));
  }
}

void JfResetArchive() {
  JfDirectory.clear();
  JfEnabled = false;
}
