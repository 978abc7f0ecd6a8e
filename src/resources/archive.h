// SPDX-License-Identifier: GPL-2.0-or-later
// The joined-file archive "data\vexlin.jf": magic "MOJF", members, then a directory of encoded names.
#pragma once
#include <cstdint>
#include <cstdio>

// Name encoding rotates each byte right by this many bits before adding the key.
constexpr int kJfNameRotation = 3;
constexpr int kJfMaxNameBytes = 100;  // a stored name and its 0 byte, at most
constexpr char kJfMagic[4] = {'M', 'O', 'J', 'F'};

struct JfDirEntry {
  char* name;         // decoded, owned
  char* archivePath;  // owned copy of the path given to JfOpenArchive
  int32_t offset;
  int32_t size;
  JfDirEntry* next;
};
struct JfDirectoryList {
  JfDirEntry* head = nullptr;
  JfDirEntry* tail = nullptr;
};
extern JfDirectoryList JfDirectory;
extern bool JfEnabled;

// Reads the archive's directory; its outcome shows in JfEnabled and the log.
void JfOpenArchive(const char* path);
// First entry of that exact name (case-sensitive); null while the archive is disabled.
JfDirEntry* JfFindEntry(const char* name);
// A stream at the member's first byte, registered as a member handle; null otherwise.
std::FILE* JfOpen(const char* name, const char* mode);

// In place, up to the terminating 0 byte.
void JfEncodeName(char* name, uint8_t key);
void JfDecodeName(char* name, uint8_t key);

// Forgets the directory and disables the archive (tests; the game never closes it).
void JfResetArchive();
