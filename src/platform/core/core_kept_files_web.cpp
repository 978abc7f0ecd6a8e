// SPDX-License-Identifier: GPL-2.0-or-later
// The kept files in the page: its folders hold only the game's files and the player's (no links,
// FIFOs or devices), one page is one program on one thread, so a lock is always free; every change
// is kept in the browser's storage soon after.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/core_files_web.h"
#include "platform/core/core_kept_files.h"

namespace {

constexpr const char* kTemporarySuffix = ".new";
constexpr size_t kReadChunk = 4096;

std::string SystemReason(int error) { return std::strerror(error); }

// Why what is at a path is not a file of ours; empty for a regular file.
std::string WhyNotAFile(mode_t mode) {
  if (S_ISREG(mode)) return {};
  return S_ISDIR(mode) ? "a folder, not a file" : "not a file";
}

}  // namespace

KeptRead ReadKeptFile(const std::string& path, size_t limit, std::string* bytes, std::string* reason) {
  bytes->clear();
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return KeptRead::kMissing;
    *reason = SystemReason(errno);
    return KeptRead::kUnreadable;
  }
  if (const std::string why = WhyNotAFile(info.st_mode); !why.empty()) {
    *reason = why;
    return KeptRead::kUnreadable;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *reason = SystemReason(errno);
    return KeptRead::kUnreadable;
  }
  char chunk[kReadChunk];
  while (bytes->size() <= limit) {
    const size_t want = std::min(sizeof chunk, limit + 1 - bytes->size());
    const size_t got = std::fread(chunk, 1, want, file);
    bytes->append(chunk, got);
    if (got < want) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    bytes->clear();
    *reason = "read error";
    return KeptRead::kUnreadable;
  }
  return KeptRead::kRead;
}

int WriteKeptFile(const std::string& path, const char* bytes, size_t size, std::string* reason) {
  if (bytes == nullptr && size > 0) return 0;
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) {
    if (const std::string why = WhyNotAFile(info.st_mode); !why.empty()) {
      *reason = why;
      return 0;
    }
  }
  const std::string temporary = path + kTemporarySuffix;
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    *reason = SystemReason(errno);
    return 0;
  }
  bool done = std::fwrite(bytes, 1, size, file) == size;
  if (std::fclose(file) != 0) done = false;
  if (done) {
    keptfiles::internal::BeforeRename();
    done = std::rename(temporary.c_str(), path.c_str()) == 0;
  }
  if (!done) {
    *reason = SystemReason(errno);
    std::remove(temporary.c_str());
    return 0;
  }
  keep::NoteChange();
  return 1;
}

int LockKeptFile(const std::string&, KeptFileLock* lock, std::string*) {
  lock->handle = 1;
  return 1;
}

void UnlockKeptFile(KeptFileLock* lock) { lock->handle = -1; }

namespace keptfiles::internal {

int RenameIfFree(const std::string& from, const std::string& to, bool* taken, std::string* reason) {
  struct stat info;
  if (::stat(to.c_str(), &info) == 0) {
    *taken = true;
    *reason = SystemReason(EEXIST);
    return 0;
  }
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    *reason = SystemReason(errno);
    return 0;
  }
  keep::NoteChange();
  return 1;
}

}  // namespace keptfiles::internal
