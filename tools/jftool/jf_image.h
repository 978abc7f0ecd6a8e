// SPDX-License-Identifier: GPL-2.0-or-later
// A joined-file archive held in memory: building one from named members, and reading one back with
// every offset checked against the bytes there are.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace jftool {

using Bytes = std::vector<uint8_t>;

struct Member {
  std::string name;
  int32_t offset = 0;
  int32_t size = 0;
};

struct NamedData {
  std::string name;
  Bytes data;
};

// Why a member may not carry this name, or null when it may: the game reads names of at most 99
// bytes, and a name must stay a bare file name when it is extracted.
const char* RefusedName(const std::string& name);

// "MOJF", the directory offset, the members' bytes in order, then the directory with the names
// encoded by the directory offset's low byte. False with a message when a name is refused, two
// members share a name or the archive would pass 2 GiB.
bool BuildArchive(const std::vector<NamedData>& members, Bytes* archive, std::string* error);

// The directory in file order. False with a message for anything the format does not allow: a short
// header, a wrong magic, a directory outside the file, a name without its 0 byte within 100 bytes,
// a cut-off entry, or a member outside the file.
bool ReadDirectory(const Bytes& archive, std::vector<Member>* members, std::string* error);

// The members a name stands for, in file order: like the game, the first member that carries it.
std::vector<const Member*> FirstOfEachName(const std::vector<Member>& members);

}  // namespace jftool
