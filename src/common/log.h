// SPDX-License-Identifier: GPL-2.0-or-later
// The plain-text trace "data\vexlin.log": CLog owns the file, LogPrintf writes one line.
#pragma once
#include <cstdio>

class CLog {
 public:
  // Opens (creates or empties) the file, unbuffered; null or empty name means "log.txt".
  // When the file cannot be opened logging is silently off.
  explicit CLog(const char* fileName);
  ~CLog();
  CLog(const CLog&) = delete;
  CLog& operator=(const CLog&) = delete;

  // Writes the formatted text and a line end, only while the `logging` setting is non-zero.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool HasFile() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  char* fileName_ = nullptr;
};

// Formats into the program-wide 256-byte line buffer (cut at 255 characters) and hands the text to
// the log object as one argument, so a percent sign in it is written unchanged. No log object:
// nothing happens.
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
