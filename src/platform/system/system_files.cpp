// Game file names ("data\vexlin.log") to host paths.
#include "platform/system/system_files.h"

#include <algorithm>

std::string HostPath(std::string_view gameName) {
  std::string path(gameName);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::FILE* HostOpen(const char* gameName, const char* mode) {
  if (gameName == nullptr || mode == nullptr) return nullptr;
  return std::fopen(HostPath(gameName).c_str(), mode);
}
