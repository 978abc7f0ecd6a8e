// SPDX-License-Identifier: GPL-2.0-or-later
// The kept files' Linux part: opens that never follow a link nor wait on a FIFO, a temporary file
// made with O_EXCL and renamed over the old one after fsync, flock on a lock file beside it, and
// renameat2's RENAME_NOREPLACE for a copy set aside.
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/core_files_internal.h"
#include "platform/core/core_kept_files.h"

namespace {

constexpr mode_t kKeptFileMode = 0644;  // as any file the user makes; the folder decides who sees it
constexpr int kTemporaryTries = 100;
constexpr const char* kLockSuffix = ".lock";
constexpr size_t kReadChunk = 4096;

std::string SystemReason(int error) { return std::strerror(error); }

std::string NotRegular(const struct stat& info) { return files::internal::WhyNotAFile(info.st_mode); }

// The open of an existing file that must be a regular one: no link followed, no wait on a FIFO.
int OpenRegular(const std::string& path, int flags, std::string* reason) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kKeptFileMode);
  if (fd < 0) {
    *reason = errno == ELOOP ? "a symbolic link, not a file" : SystemReason(errno);
    return -1;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    *reason = SystemReason(errno);
  } else if (const std::string why = NotRegular(info); !why.empty()) {
    *reason = why;
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is on the disk once the folder is flushed too.
void FlushFolder(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A new file beside `path` that nobody else has: made here and now (O_EXCL), never through a link.
int MakeTemporary(const std::string& path, std::string* temporary, std::string* reason) {
  std::random_device seed;
  std::mt19937 random(seed() ^ static_cast<unsigned>(::getpid()));
  for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    *temporary = path + suffix + ".new";
    const int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kKeptFileMode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      *reason = SystemReason(errno);
      return -1;
    }
  }
  *reason = "no free name for a temporary file";
  return -1;
}

}  // namespace

KeptRead ReadKeptFile(const std::string& path, size_t limit, std::string* bytes, std::string* reason) {
  bytes->clear();
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return KeptRead::kMissing;
  const int fd = OpenRegular(path, O_RDONLY, reason);
  if (fd < 0) return KeptRead::kUnreadable;
  char chunk[kReadChunk];
  while (bytes->size() <= limit) {
    const size_t want = std::min(sizeof chunk, limit + 1 - bytes->size());
    const ssize_t got = ::read(fd, chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *reason = SystemReason(errno);
      ::close(fd);
      bytes->clear();
      return KeptRead::kUnreadable;
    }
    if (got == 0) break;
    bytes->append(chunk, static_cast<size_t>(got));
  }
  ::close(fd);
  return KeptRead::kRead;
}

int WriteKeptFile(const std::string& path, const char* bytes, size_t size, std::string* reason) {
  if (bytes == nullptr && size > 0) return 0;
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0) {
    if (const std::string why = NotRegular(info); !why.empty()) {
      *reason = why;
      return 0;
    }
  }
  std::string temporary;
  const int fd = MakeTemporary(path, &temporary, reason);
  if (fd < 0) return 0;
  bool done = WriteAll(fd, bytes, size) && ::fsync(fd) == 0;
  if (!done) *reason = SystemReason(errno);
  if (::close(fd) != 0 && done) {
    *reason = SystemReason(errno);
    done = false;
  }
  if (done) {
    keptfiles::internal::BeforeRename();
    done = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!done) *reason = SystemReason(errno);
  }
  if (!done) {
    ::unlink(temporary.c_str());
    return 0;
  }
  FlushFolder(path);
  return 1;
}

int LockKeptFile(const std::string& path, KeptFileLock* lock, std::string* reason) {
  const std::string lockPath = path + kLockSuffix;
  const int fd = OpenRegular(lockPath, O_RDWR | O_CREAT, reason);
  if (fd < 0) return 0;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    keptfiles::internal::WaitingForLock();
    int locked = -1;
    do {
      locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      *reason = SystemReason(errno);
      ::close(fd);
      return 0;
    }
  }
  lock->handle = fd;
  return 1;
}

void UnlockKeptFile(KeptFileLock* lock) {
  if (lock->handle < 0) return;
  ::close(static_cast<int>(lock->handle));  // closing lets the flock go
  lock->handle = -1;
}

namespace keptfiles::internal {

int RenameIfFree(const std::string& from, const std::string& to, bool* taken, std::string* reason) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 1;
  *taken = errno == EEXIST;
  if (errno != EINVAL) {
    *reason = SystemReason(errno);
    return 0;
  }
  // A file system without RENAME_NOREPLACE: a hard link fails on a taken name as well.
  if (::link(from.c_str(), to.c_str()) != 0) {
    *taken = errno == EEXIST;
    *reason = SystemReason(errno);
    return 0;
  }
  ::unlink(from.c_str());
  return 1;
}

}  // namespace keptfiles::internal
