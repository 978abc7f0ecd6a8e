// SPDX-License-Identifier: GPL-2.0-or-later
// Files the game keeps for the player (the best scores, the player's own settings): read whole without
// ever blocking, replaced whole in one step, locked around a read-modify-write, set aside under a name
// of their own. Paths are host paths (UTF-8), used exactly as given: never found without regard to case.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What a read found. Anything that is there but is not a plain file of ours to read (a folder, a FIFO,
// a device, a symbolic link, a file the system refuses to open or read) is unreadable and left alone.
enum class KeptRead { kRead, kMissing, kUnreadable };

// Reads the regular file at `path` into `bytes`, at most `limit` + 1 bytes (one more than the most a
// caller takes, so it can tell a file that is too long). Never follows a symbolic link and never
// waits on a FIFO or a device. On kUnreadable, `reason` says why, in the system's words.
KeptRead ReadKeptFile(const std::string& path, size_t limit, std::string* bytes, std::string* reason);

// Replaces the file at `path` with `size` bytes, for any kept file (the settings as well as the
// scores): the bytes go to a temporary file of a unique name, created new and never through a link in
// the same folder, flushed to the disk, then renamed over `path`; a crash or a full disk leaves the
// old file whole, and no temporary behind. A `path` that is there and is not a regular file is left
// alone. The folder must exist. 1 on success; 0 with `reason` otherwise (the old file is as it was).
int WriteKeptFile(const std::string& path, const char* bytes, size_t size, std::string* reason);

// An exclusive lock for a read-modify-write of `path`, held on the file `path` + ".lock" beside it
// (flock on Linux, LockFileEx on Windows): another program's game, or another window, waits until it
// is let go. The lock file stays; it holds nothing.
struct KeptFileLock {
  std::intptr_t handle = -1;  // the system's descriptor or handle; -1: not held
};
// Waits for the lock; 1 when held, 0 with `reason` when it cannot be taken.
int LockKeptFile(const std::string& path, KeptFileLock* lock, std::string* reason);
void UnlockKeptFile(KeptFileLock* lock);

// Renames `path` to `path` + ".bad", or ".bad.1", ".bad.2"... the first name that is free: a copy set
// aside never replaces an older one. 1 with the name used in `aside`; 0 with `reason`.
int SetAsideKeptFile(const std::string& path, std::string* aside, std::string* reason);

// The system's own part (core_kept_files_linux.cpp, core_kept_files_windows.cpp) is the calls above
// but the set-aside, and these; the steps a test can hold up (core_kept_files_headless.h) are called
// in between.
namespace keptfiles::internal {
// Renames `from` to `to` only when nothing is at `to`: 1 done, 0 with `taken` set when `to` is there,
// 0 with `reason` for any other failure.
int RenameIfFree(const std::string& from, const std::string& to, bool* taken, std::string* reason);
void BeforeRename();    // the temporary file is whole and flushed; the rename is next
void WaitingForLock();  // the lock is held by someone else; the wait begins
void ResetTestSteps();  // test mode's reset: no step held up
}  // namespace keptfiles::internal
