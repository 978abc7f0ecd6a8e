// SPDX-License-Identifier: GPL-2.0-or-later
// Whole files of bytes.
#include "writers/file_bytes.h"

#include <cstdio>

// The file is closed before the write result is tested, so a short write still releases it and
// failed flushes count.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
