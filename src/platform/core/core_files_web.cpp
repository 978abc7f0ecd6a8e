// SPDX-License-Identifier: GPL-2.0-or-later
// The file places in the page: the program "lies" in the game folder the page loads (/game, which
// counts as read-only), and the player's own files go to /player, a folder the page keeps in the
// browser's storage. Every name is the game's own, so no case needs matching.
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/core_files.h"
#include "platform/core/core_files_web.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "/game/ombrix";
constexpr const char* kPlayerFolder = "/player";  // made and filled from storage before main (core_files_web.js)
constexpr double kSettleMs = 100;                  // a write is kept once its file had time to be closed

bool InPlayerFolder(const std::string& path) {
  const size_t length = std::strlen(kPlayerFolder);
  return path.compare(0, length, kPlayerFolder) == 0 && (path.size() == length || path[length] == '/');
}

bool changed = false;
double changedAt = 0;

}  // namespace

namespace keep {

void NoteChange() {
  changed = true;
  changedAt = emscripten_get_now();
}

void KeepChangedFiles() {
  if (!changed || emscripten_get_now() - changedAt < kSettleMs) return;
  changed = false;
  EM_ASM({ if (Module.ombrixKeepPlayerFiles) Module.ombrixKeepPlayerFiles(); });
}

}  // namespace keep

HostSetting ProgramSetting() {
  HostSetting setting;
  setting.program = kProgram;
  setting.home = kPlayerFolder;
  setting.stateHome = setting.configHome = setting.dataHome = kPlayerFolder;
  return setting;
}

bool MakeUserFolders(const std::string& dir, std::string* reason) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (fs::is_directory(dir, error)) return true;
  *reason = error ? error.message() : "not a folder";
  return false;
}

// Only the player's folder is written: the game folder is the page's data, the same for everyone.
bool FolderWritable(const std::string& dir) { return InPlayerFolder(dir); }

// The page's folders hold only the game's files and the player's: no links, FIFOs or devices, but a
// folder may stand where a file is looked for.
std::FILE* OpenHostFile(const std::string& path, const char* mode, std::string* refused) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    if (refused != nullptr) *refused = "a folder, not a file";
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file != nullptr && std::strpbrk(mode, "wa+") != nullptr) keep::NoteChange();
  return file;
}

std::string MatchFileCase(const std::string& path) { return path; }
