// SPDX-License-Identifier: GPL-2.0-or-later
// The file places' Windows part: the program's own folder, the folder Windows gives a program for
// its player's files (%APPDATA%\Ombrix), and opens by wide names, as bytes. The file system already
// finds names without regard to case and takes both "/" and "\".
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/core_files.h"
#include "platform/core/core_files_internal.h"

namespace {

namespace fs = std::filesystem;
using files::internal::FsPath;
using files::internal::Utf8;

constexpr const char* kProgramName = "ombrix.exe";  // only its folder counts
constexpr const char* kOwnFolder = "Ombrix";
constexpr const char* kWriteProbe = "ombrix-write-probe.tmp";

// The folder without the separator SDL ends it with, so that its parent is the folder above.
fs::path FolderOf(const char* sdlPath) {
  std::string path = sdlPath;
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return FsPath(path);
}

// Every file is opened as bytes, as on Linux: a text mode would turn each LF written into CR LF, and
// on reading drop the CR and stop at a Ctrl+Z.
std::wstring BinaryMode(const char* mode) {
  std::wstring wide;
  for (const char* c = mode; *c != '\0'; ++c) {
    if (*c != 't') wide += static_cast<wchar_t>(*c);  // Linux ignores "t" too
  }
  if (wide.find(L'b') == std::wstring::npos) wide += L'b';
  return wide;
}

}  // namespace

const char* files::internal::OwnFolderName() { return kOwnFolder; }

// The program's folder from SDL (the executable's own path). Only when the game may not write there
// is SDL asked for the player's folder, which it makes on asking: the homes are the folder above it
// (%APPDATA%), below which the shared code finds the program's own folder again.
HostSetting ProgramSetting() {
  HostSetting setting;
  char* base = SDL_GetBasePath();
  if (base == nullptr) return setting;
  const fs::path programDir = FolderOf(base);
  SDL_free(base);
  setting.program = Utf8(programDir / kProgramName);
  if (FolderWritable(Utf8(programDir))) return setting;
  if (char* pref = SDL_GetPrefPath(nullptr, kOwnFolder)) {
    setting.home = Utf8(FolderOf(pref).parent_path());
    setting.stateHome = setting.configHome = setting.dataHome = setting.home;
    SDL_free(pref);
  }
  return setting;
}

// Windows gives a user's new folders under the user's own folders to that user alone already.
bool MakeUserFolders(const std::string& dir, std::string* reason) {
  std::error_code error;
  fs::create_directories(FsPath(dir), error);
  if (fs::is_directory(FsPath(dir), error)) return true;
  *reason = error ? error.message() : "not a folder";
  return false;
}

// A folder's access rights on Windows say little about whether this user may create files there
// (Program Files, a read-only medium): trying is the one sure answer.
bool FolderWritable(const std::string& dir) {
  const fs::path probe = FsPath(dir.empty() ? "." : dir) / kWriteProbe;
  bool made = false;
  {
    std::ofstream file(probe);
    made = file.good();
  }
  std::error_code error;
  if (made) fs::remove(probe, error);
  return made;
}

// A folder is no file to read (the C library would open it and read nothing).
std::FILE* OpenHostFile(const std::string& path, const char* mode, std::string* refused) {
  std::error_code error;
  if (fs::is_directory(FsPath(path), error)) {
    if (refused != nullptr) *refused = "a folder, not a file";
    return nullptr;
  }
  return _wfopen(FsPath(path).c_str(), BinaryMode(mode).c_str());
}

// The file system itself finds names without regard to case.
std::string MatchFileCase(const std::string& path) { return path; }
