// SPDX-License-Identifier: GPL-2.0-or-later
// jftool: packs files into a joined-file archive, lists an archive's members and extracts them.
//   jftool pack OUT.jf FILE...
//   jftool list ARCHIVE
//   jftool extract ARCHIVE -C DIR [NAME...]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "jf_image.h"
#include "platform/core/core_files.h"

namespace {

namespace fs = std::filesystem;
using jftool::Bytes;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "jftool: %s\n", message.c_str());
  return kFailed;
}

int Usage() {
  std::fputs(
      "usage: jftool pack OUT.jf FILE...\n"
      "       jftool list ARCHIVE\n"
      "       jftool extract ARCHIVE -C DIR [NAME...]\n",
      stderr);
  return kUsage;
}

// Files are found as the game finds its plain files, so a name in another case finds them too (the
// path itself is the command line's, not placed in a game directory).
bool ReadWholeFile(const std::string& path, Bytes* bytes) {
  std::FILE* file = OpenHostFile(MatchFileCase(path), "rb");
  if (file == nullptr) return false;
  bytes->clear();
  uint8_t chunk[1 << 16];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes->insert(bytes->end(), chunk, chunk + got);
  const bool read = std::ferror(file) == 0;  // a directory opens but cannot be read
  std::fclose(file);
  return read;
}

// Writes beside the target first, so a failed write leaves no half-written file behind.
bool WriteWholeFile(const fs::path& path, const uint8_t* data, size_t size) {
  const fs::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.flush();
    if (!out) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(partial, path, error);
  if (error) fs::remove(partial, error);
  return !error;
}

bool OpenArchive(const std::string& path, Bytes* archive, std::vector<jftool::Member>* members, std::string* error) {
  if (!ReadWholeFile(path, archive)) {
    *error = "cannot read '" + path + "'";
    return false;
  }
  std::string why;
  if (!jftool::ReadDirectory(*archive, members, &why)) {
    *error = "'" + path + "' is not a usable archive: " + why;
    return false;
  }
  return true;
}

int Pack(const std::string& output, const std::vector<std::string>& files) {
  std::vector<jftool::NamedData> members;
  for (const std::string& file : files) {
    jftool::NamedData member{fs::path(file).filename().string(), {}};
    if (!ReadWholeFile(file, &member.data)) return Fail("cannot read '" + file + "'");
    members.push_back(std::move(member));
  }
  Bytes archive;
  std::string error;
  if (!jftool::BuildArchive(members, &archive, &error)) return Fail("refused: " + error);
  if (!WriteWholeFile(output, archive.data(), archive.size())) return Fail("cannot write '" + output + "'");
  return 0;
}

int List(const std::string& path) {
  Bytes archive;
  std::vector<jftool::Member> members;
  std::string error;
  if (!OpenArchive(path, &archive, &members, &error)) return Fail(error);
  for (const jftool::Member& member : members) std::printf("%s\t%d\t%d\n", member.name.c_str(), member.offset, member.size);
  return 0;
}

// Extracts the named members (every member when none is named); like the game, a name stands for
// the first member that carries it.
int Extract(const std::string& path, const fs::path& directory, const std::vector<std::string>& names) {
  Bytes archive;
  std::vector<jftool::Member> members;
  std::string error;
  if (!OpenArchive(path, &archive, &members, &error)) return Fail(error);
  const std::vector<const jftool::Member*> named = jftool::FirstOfEachName(members);
  std::vector<const jftool::Member*> chosen;
  for (const jftool::Member* member : named) {
    if (names.empty() || std::find(names.begin(), names.end(), member->name) != names.end()) chosen.push_back(member);
  }
  for (const std::string& name : names) {
    const auto carries = [&name](const jftool::Member* member) { return member->name == name; };
    if (std::none_of(named.begin(), named.end(), carries)) return Fail("'" + path + "' has no member '" + name + "'");
  }
  for (const jftool::Member* member : chosen) {
    if (const char* why = jftool::RefusedName(member->name)) return Fail(std::string("refused: ") + why + ": '" + member->name + "'");
  }
  std::error_code made;
  fs::create_directories(directory, made);
  if (made) return Fail("cannot make the directory '" + directory.string() + "'");
  for (const jftool::Member* member : chosen) {
    const fs::path target = directory / member->name;
    if (!WriteWholeFile(target, archive.data() + member->offset, static_cast<size_t>(member->size))) {
      return Fail("cannot write '" + target.string() + "'");
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return Usage();
  const std::string& command = arguments[0];
  if (command == "pack" && arguments.size() >= 2) {
    return Pack(arguments[1], std::vector<std::string>(arguments.begin() + 2, arguments.end()));
  }
  if (command == "list" && arguments.size() == 2) return List(arguments[1]);
  if (command == "extract" && arguments.size() >= 4 && arguments[2] == "-C") {
    return Extract(arguments[1], arguments[3], std::vector<std::string>(arguments.begin() + 4, arguments.end()));
  }
  return Usage();
}
