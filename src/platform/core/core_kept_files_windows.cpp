// SPDX-License-Identifier: GPL-2.0-or-later
// The kept files' Windows part: opens that never follow a reparse point, a temporary file made with
// CREATE_NEW, flushed with FlushFileBuffers and moved over the old one with MoveFileExW, LockFileEx on
// a lock file beside it, and a move that refuses a taken name for a copy set aside.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "platform/core/core_files_internal.h"
#include "platform/core/core_kept_files.h"

namespace {

using files::internal::FsPath;
using files::internal::Utf8;

// Each try draws a fresh random name, so running out means 100 taken names in a row; the limit
// keeps MakeTemporary from looping without end.
constexpr int kTemporaryTries = 100;
constexpr const char* kLockSuffix = ".lock";
constexpr DWORD kReadChunk = 4096;

std::wstring Wide(const std::string& path) { return FsPath(path).wstring(); }

// The system's message for an error, without its line end.
std::string SystemReason(DWORD error) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text itself and stores its address in `text`,
  // hence the cast and the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 alone,
  // since no arguments are passed for them.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = length > 0 ? Utf8(std::filesystem::path(std::wstring(text, length))) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  // The full stop goes too, so the reason can stand inside a longer message: "Access is
  // denied.\r\n" becomes "Access is denied".
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

// Why what is at `path` is no file to read or replace; empty when it is a plain file or nothing.
std::string NotRegular(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  // Nothing there is fine for a first write or a new lock file. Any other failure to read the
  // attributes also passes here, and the open that follows reports it.
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  // Asked before the folder bit, because a junction or a link to a folder carries both.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return "a link, not a file";
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "a folder, not a file";
  return {};
}

// An existing file that must be a plain one on a disk: no reparse point followed, no device.
HANDLE OpenRegular(const std::string& path, DWORD access, DWORD creation, std::string* reason) {
  if (const std::string why = NotRegular(path); !why.empty()) {
    *reason = why;
    return INVALID_HANDLE_VALUE;
  }
  // Sharing everything, deletion included, lets another program replace or rename the file while
  // this handle is open. OPEN_REPARSE_POINT opens a link itself, not its target, should one appear
  // after the check above.
  const HANDLE file = CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, creation, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *reason = SystemReason(GetLastError());
    return file;
  }
  // Names such as NUL open a device without being a folder or a link, so only the open handle can
  // tell.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    *reason = "a device, not a file";
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

bool WriteAll(HANDLE file, const char* bytes, size_t size) {
  while (size > 0) {
    DWORD written = 0;
    // WriteFile counts in 32 bits, so a large size goes in pieces of at most 1 MiB: 3,000,000
    // bytes go as 1,048,576, 1,048,576 and 902,848.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1 << 20));
    // A write of nothing counts as failure; otherwise `size` would never shrink and the loop would
    // not end.
    if (!WriteFile(file, bytes, chunk, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

// A new file beside `path` that nobody else has (CREATE_NEW).
HANDLE MakeTemporary(const std::string& path, std::string* temporary, std::string* reason) {
  std::random_device seed;
  std::mt19937 random(seed() ^ static_cast<unsigned>(GetCurrentProcessId()));
  for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    *temporary = path + suffix + ".new";
    // Share mode 0 keeps everyone else from opening the file until WriteKeptFile closes it.
    const HANDLE file = CreateFileW(Wide(*temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = GetLastError();
    // Only a taken name is worth another draw; a missing folder or a refused access would fail the
    // same way for each name.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      *reason = SystemReason(error);
      return INVALID_HANDLE_VALUE;
    }
  }
  *reason = "no free name for a temporary file";
  return INVALID_HANDLE_VALUE;
}

}  // namespace

KeptRead ReadKeptFile(const std::string& path, size_t limit, std::string* bytes, std::string* reason) {
  bytes->clear();
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // A missing folder counts as a missing file. Other errors go on to OpenRegular, which fills in
    // the reason.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return KeptRead::kMissing;
  }
  const HANDLE file = OpenRegular(path, GENERIC_READ, OPEN_EXISTING, reason);
  if (file == INVALID_HANDLE_VALUE) return KeptRead::kUnreadable;
  char chunk[kReadChunk];
  while (bytes->size() <= limit) {
    // With a limit of 10,000 the reads ask for 4096, 4096 and 1809 bytes; the total of 10,001 ends
    // the loop and shows the caller the file is too long.
    const DWORD want = static_cast<DWORD>(std::min<size_t>(sizeof chunk, limit + 1 - bytes->size()));
    DWORD got = 0;
    if (!ReadFile(file, chunk, want, &got, nullptr)) {
      *reason = SystemReason(GetLastError());
      CloseHandle(file);
      bytes->clear();
      return KeptRead::kUnreadable;
    }
    // A successful read of no bytes is the end of the file.
    if (got == 0) break;
    bytes->append(chunk, got);
  }
  CloseHandle(file);
  return KeptRead::kRead;
}

int WriteKeptFile(const std::string& path, const char* bytes, size_t size, std::string* reason) {
  if (bytes == nullptr && size > 0) return 0;
  if (const std::string why = NotRegular(path); !why.empty()) {
    *reason = why;
    return 0;
  }
  std::string temporary;
  const HANDLE file = MakeTemporary(path, &temporary, reason);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // Flushed before the move, so the new name never stands for bytes that are still only in memory.
  bool done = WriteAll(file, bytes, size) && FlushFileBuffers(file);
  if (!done) *reason = SystemReason(GetLastError());
  // Closed before the move, which the unshared handle would block, and after GetLastError, whose
  // value this call could change.
  CloseHandle(file);
  if (done) {
    keptfiles::internal::BeforeRename();
    done = MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!done) *reason = SystemReason(GetLastError());
  }
  if (!done) {
    DeleteFileW(Wide(temporary).c_str());
    return 0;
  }
  return 1;
}

int LockKeptFile(const std::string& path, KeptFileLock* lock, std::string* reason) {
  // The lock sits on a file of its own because WriteKeptFile puts a new file in place of `path`,
  // and a lock on the old one would not carry over. OPEN_ALWAYS makes the lock file on first use.
  const HANDLE file = OpenRegular(path + kLockSuffix, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, reason);
  if (file == INVALID_HANDLE_VALUE) return 0;
  OVERLAPPED at{};
  // A first try that does not wait, so that WaitingForLock runs only when someone else holds the
  // lock. The one byte locked need not exist: Windows allows locks past the end of a file.
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    keptfiles::internal::WaitingForLock();
    at = OVERLAPPED{};
    // The handle was not opened for overlapped use, so this call blocks until the lock is granted.
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
      *reason = SystemReason(GetLastError());
      CloseHandle(file);
      return 0;
    }
  }
  // The open handle now belongs to `lock`, and UnlockKeptFile closes it.
  lock->handle = reinterpret_cast<std::intptr_t>(file);
  return 1;
}

void UnlockKeptFile(KeptFileLock* lock) {
  if (lock->handle == -1) return;
  const HANDLE file = reinterpret_cast<HANDLE>(lock->handle);
  OVERLAPPED at{};
  // The range must be the one that was locked: one byte at offset 0.
  UnlockFileEx(file, 0, 1, 0, &at);
  CloseHandle(file);
  lock->handle = -1;
}

namespace keptfiles::internal {

int RenameIfFree(const std::string& from, const std::string& to, bool* taken, std::string* reason) {
  // Without REPLACE_EXISTING the move fails on a taken name, in one step with no separate check;
  // SetAsideKeptFile then tries the next suffix.
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return 1;
  const DWORD error = GetLastError();
  *taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
  *reason = SystemReason(error);
  return 0;
}

}  // namespace keptfiles::internal
