// SPDX-License-Identifier: GPL-2.0-or-later
// Helpers shared by the tests: a scratch working directory, file access and the log's lines.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Makes a fresh empty directory, makes it the working directory (with a "data" folder when asked)
// and goes back to the previous working directory on destruction.
class ScratchDir {
 public:
  explicit ScratchDir(bool withDataFolder = true);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::string ReadFile(const std::filesystem::path& path);
// The lines of a text file, without their line ends.
std::vector<std::string> ReadLines(const std::filesystem::path& path);
// True when `expected` appear in `lines` in this order (other lines may stand between them);
// otherwise `missing` names the first expected line not found after its predecessor.
bool ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected,
                     std::string* missing = nullptr);

}  // namespace testsupport
