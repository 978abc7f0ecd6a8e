// SPDX-License-Identifier: GPL-2.0-or-later
// Helpers shared by the tests.
#include "support/test_support.h"

#include <fstream>
#include <random>
#include <sstream>

namespace testsupport {

ScratchDir::ScratchDir(bool withDataFolder) {
  // Saved before the working directory changes, because the destructor returns to it.
  previous_ = std::filesystem::current_path();
  // Static, so the generator is seeded once per process and each further directory takes its next
  // number.
  static std::mt19937_64 numbers{std::random_device{}()};
  path_ = std::filesystem::temp_directory_path() / ("ombrix-test-" + std::to_string(numbers()));
  std::filesystem::create_directories(path_);
  if (withDataFolder) std::filesystem::create_directories(path_ / "data");
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Leaves the directory before deleting it, since Windows refuses to remove a current directory;
  // the error_code overloads keep a failure from throwing out of the destructor.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // A bare name such as "a.txt" has no parent to create.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that can't be opened gives an empty string, not an error.
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    // Binary reading keeps the '\r' of a CRLF line end, so "a\r\n" becomes "a" here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected,
                     std::string* missing) {
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    if (at == lines.size()) {
      if (missing) *missing = want;
      return false;
    }
    // A matched line is used up: expecting {a, a} in {a, b} searches on from index 1 and reports
    // the second a missing.
    ++at;
  }
  return true;
}

}  // namespace testsupport
