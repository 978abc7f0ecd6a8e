// SPDX-License-Identifier: GPL-2.0-or-later
// Builds joined-file archives byte by byte for the tests, including broken ones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "resources/archive.h"

namespace jffixture {

inline void PutInt32(std::string& bytes, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

// Member data after the header, a directory of plain names encoded at Build(), then raw bytes.
struct ArchiveBuilder {
  struct Entry {
    std::string name;
    int32_t offset;
    int32_t size;
  };
  std::string data;
  std::vector<Entry> entries;
  std::string tail;  // raw bytes after the directory (a broken last entry)

  // Appends the bytes to the member data and returns their archive offset.
  int32_t AddData(const std::string& bytes) {
    const auto offset = static_cast<int32_t>(8 + data.size());
    data += bytes;
    return offset;
  }
  void AddEntry(const std::string& name, int32_t offset, int32_t size) { entries.push_back({name, offset, size}); }
  void AddMember(const std::string& name, const std::string& bytes) {
    AddEntry(name, AddData(bytes), static_cast<int32_t>(bytes.size()));
  }
  // Pads the member data so that the directory offset's low byte (the name key) becomes `key`.
  void PadToKey(uint8_t key) {
    while (((8 + data.size()) & 0xFF) != key) data.push_back('.');
  }
  int32_t DirectoryOffset() const { return static_cast<int32_t>(8 + data.size()); }

  std::string Build() const {
    std::string bytes(kJfMagic, sizeof kJfMagic);
    PutInt32(bytes, DirectoryOffset());
    bytes += data;
    const auto key = static_cast<uint8_t>(DirectoryOffset() & 0xFF);
    for (const Entry& entry : entries) {
      std::vector<char> name(entry.name.begin(), entry.name.end());
      name.push_back('\0');
      JfEncodeName(name.data(), key);
      bytes.append(name.data(), name.size());
      PutInt32(bytes, entry.offset);
      PutInt32(bytes, entry.size);
    }
    return bytes + tail;
  }
};

}  // namespace jffixture
