// SPDX-License-Identifier: GPL-2.0-or-later
// The joined-file archive "data\vexlin.jf": magic "MOJF", members, then a directory of encoded names.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Name encoding rotates each byte right by this many bits before adding the key.
constexpr int kJfNameRotation = 3;
constexpr int kJfMaxNameBytes = 100;  // a stored name and its 0 byte, at most
constexpr char kJfMagic[4] = {'M', 'O', 'J', 'F'};

struct JfDirEntry {
  std::string name;         // decoded
  std::string archivePath;  // the path given to JfOpenArchive
  int32_t offset;
  int32_t size;
};
// Every archive's entries in the order of their files, each archive's after the one before.
extern std::vector<JfDirEntry> JfDirectory;
extern bool JfEnabled;

// An opened member: a stream of its own on the archive file, at the member's first byte, and the
// member's window there. The stream is null when the member did not open.
struct JfMember {
  std::FILE* stream = nullptr;
  int32_t offset = 0;
  int32_t size = 0;
};

// Reads the archive's directory; its outcome shows in JfEnabled and the log.
void JfOpenArchive(const char* path);
// First entry of that exact name (case-sensitive); null while the archive is disabled.
const JfDirEntry* JfFindEntry(const char* name);
// The member of that name, opened for reading, after its log line; a null stream otherwise.
JfMember JfOpen(const char* name, const char* mode);

// In place, up to the terminating 0 byte.
void JfEncodeName(char* name, uint8_t key);
void JfDecodeName(char* name, uint8_t key);

// Forgets the directory and disables the archive (tests; the game never closes it).
void JfResetArchive();
