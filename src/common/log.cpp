// SPDX-License-Identifier: GPL-2.0-or-later
// The log file "data\vexlin.log" and the program-wide LogPrintf that every room writes through.
#include "common/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/globals.h"
#include "platform/core/core_files.h"

namespace {
constexpr const char* kDefaultLogName = "log.txt";
constexpr size_t kLineBufferSize = 256;  // a line holds at most 255 characters
constexpr const char* kOpeningBanner = "--** Started logging **-------------------------------------";
constexpr const char* kClosingBanner = "--** Ended Logging **---------------------------------------";

// The one line buffer LogPrintf formats into (main thread only).
char lineBuffer[kLineBufferSize];

// The caller owns the copy and frees it with delete[]; null means the memory ran out, which the
// constructor treats as having no log file.
char* CopyText(const char* text) {
  const size_t length = std::strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}
}  // namespace

CLog::CLog(const char* fileName) {
  const char* name = (fileName == nullptr || fileName[0] == '\0') ? kDefaultLogName : fileName;
  fileName_ = CopyText(name);
  if (fileName_ == nullptr) return;
  std::string refused;
  file_ = HostOpen(fileName_, "w", &refused);
  // A link or a FIFO planted at the log's name is left alone; the log cannot say so itself.
  if (file_ == nullptr && !refused.empty()) std::fprintf(stderr, "ombrix: no log is kept: %s\n", refused.c_str());
  if (file_ == nullptr) return;
  std::setvbuf(file_, nullptr, _IONBF, 0);
  Printf("%s", kOpeningBanner);
}

CLog::~CLog() {
  // Written before the file closes, and skipped if logging is off by then.
  Printf("%s", kClosingBanner);
  if (file_ != nullptr) std::fclose(file_);
  delete[] fileName_;
}

void CLog::Printf(const char* format, ...) {
  // The setting is read on each call, so a change takes effect from the next line.
  if (file_ == nullptr || GlobalSettings.logging == 0) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(file_, format, arguments);
  va_end(arguments);
  std::fputc('\n', file_);
}

void LogPrintf(const char* format, ...) {
  if (Log == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  // A 300-character text keeps its first 255, then the terminator; direct CLog::Printf calls
  // bypass this buffer and are not cut.
  std::vsnprintf(lineBuffer, sizeof lineBuffer, format, arguments);
  va_end(arguments);
  Log->Printf("%s", lineBuffer);
}
