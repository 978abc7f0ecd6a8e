// SPDX-License-Identifier: GPL-2.0-or-later
// The best scores' part in the page: no login name, and each rename or removal kept in the
// browser's storage soon after.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/core/core_files_web.h"
#include "platform/core/core_player.h"

std::string SystemLoginName() { return {}; }

bool LocalTime(std::time_t moment, std::tm* local) { return ::localtime_r(&moment, local) != nullptr; }

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0; }

bool RenameOver(const std::string& from, const std::string& to) {
  keep::NoteChange();
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveHostFile(const std::string& path) {
  keep::NoteChange();
  ::unlink(path.c_str());
}
