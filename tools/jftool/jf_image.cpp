// SPDX-License-Identifier: GPL-2.0-or-later
// Building and reading joined-file archives in memory for the archive tool.
#include "jf_image.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "resources/archive.h"

namespace jftool {
namespace {

// An archive is an eight-byte header (four magic letters, then the directory's offset), the
// members' data end to end, and a directory running to the end of the file. Each directory entry
// is a zero-terminated encoded name followed by two numbers, offset and size.
constexpr size_t kHeaderSize = 8;
constexpr size_t kNumberSize = 4;
// Offsets are read back as signed 32-bit numbers, so a larger one would come out negative and be
// refused.
constexpr uint64_t kLargestOffset = INT32_MAX;

// Lowest byte first whatever the host's byte order: 313 (0x139) is stored as 39 01 00 00.
void PutInt32(Bytes& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Callers check that four bytes are there.
int32_t GetInt32(const Bytes& bytes, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                              static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24);
}

void AppendEncodedName(Bytes& bytes, const std::string& name, uint8_t key) {
  std::vector<char> stored(name.begin(), name.end());
  stored.push_back('\0');
  JfEncodeName(stored.data(), key);
  bytes.insert(bytes.end(), stored.begin(), stored.end());
}

// One directory entry at `at`; advances `at` past it.
bool ReadEntry(const Bytes& archive, size_t* at, uint8_t key, Member* member, std::string* error) {
  const size_t start = *at;
  // The limit counts the terminating zero. The caller ensures that `*at` is before the end of the
  // archive, so the subtraction cannot wrap.
  const size_t longest = std::min(archive.size() - start, static_cast<size_t>(kJfMaxNameBytes));
  // The end is sought in the stored bytes, before decoding, so the terminator has to be stored as
  // a plain zero.
  const void* end = std::memchr(archive.data() + start, 0, longest);
  if (end == nullptr) {
    *error = longest == static_cast<size_t>(kJfMaxNameBytes)
                 ? "a member name at byte " + std::to_string(start) + " has no end within 100 bytes"
                 : "the directory ends inside a member name at byte " + std::to_string(start);
    return false;
  }
  const size_t nameLength = static_cast<const uint8_t*>(end) - (archive.data() + start);
  std::vector<char> name(archive.begin() + static_cast<std::ptrdiff_t>(start),
                         archive.begin() + static_cast<std::ptrdiff_t>(start + nameLength + 1));
  JfDecodeName(name.data(), key);
  member->name.assign(name.data(), nameLength);
  const size_t numbers = start + nameLength + 1;
  // `numbers` is at most the archive's size, because the zero was found inside it; this check is
  // what GetInt32 relies on for both reads.
  if (archive.size() - numbers < 2 * kNumberSize) {
    *error = "the directory entry of '" + member->name + "' is cut off";
    return false;
  }
  member->offset = GetInt32(archive, numbers);
  member->size = GetInt32(archive, numbers + kNumberSize);
  // Negative values go first, as the casts would turn them into huge ones; the sum is then taken
  // in 64 bits, where two 31-bit values cannot overflow.
  if (member->offset < 0 || member->size < 0 ||
      static_cast<uint64_t>(member->offset) + static_cast<uint64_t>(member->size) > archive.size()) {
    *error = "member '" + member->name + "' (offset " + std::to_string(member->offset) + ", size " +
             std::to_string(member->size) + ") lies outside the archive";
    return false;
  }
  *at = numbers + 2 * kNumberSize;
  return true;
}

}  // namespace

// Gives the reason as a phrase to put before the name in an error message, or null when the name
// is acceptable.
const char* RefusedName(const std::string& name) {
  if (name.empty()) return "an empty member name";
  if (name.size() >= static_cast<size_t>(kJfMaxNameBytes)) return "a member name of 100 bytes or more (at most 99)";
  if (name.find('/') != std::string::npos) return "a member name holding '/'";
  if (name == "." || name == "..") return "a member name that is a directory";
  return nullptr;
}

// The first pass checks everything and finds where the directory will start, so a refusal leaves
// `*archive` untouched; the second part writes.
bool BuildArchive(const std::vector<NamedData>& members, Bytes* archive, std::string* error) {
  std::set<std::string> names;
  uint64_t directoryOffset = kHeaderSize;
  for (const NamedData& member : members) {
    if (const char* why = RefusedName(member.name)) {
      *error = std::string(why) + ": '" + member.name + "'";
      return false;
    }
    if (!names.insert(member.name).second) {
      *error = "two members named '" + member.name + "'";
      return false;
    }
    directoryOffset += member.data.size();
    if (directoryOffset > kLargestOffset) {
      *error = "the members pass the archive's limit of 2 GiB";
      return false;
    }
  }
  archive->clear();
  archive->reserve(directoryOffset);
  for (char letter : kJfMagic) archive->push_back(static_cast<uint8_t>(letter));
  PutInt32(*archive, static_cast<uint32_t>(directoryOffset));
  for (const NamedData& member : members) archive->insert(archive->end(), member.data.begin(), member.data.end());
  // The names' key is the low byte of the directory's offset, which a reader gets from the header.
  // Members of 300 and 5 bytes put the directory at 8 + 305 = 313 (0x139), so the key is 0x39.
  const auto key = static_cast<uint8_t>(directoryOffset & 0xFF);
  // Retraces the order in which the data was appended: in that example the members get offsets 8
  // and 308.
  uint64_t offset = kHeaderSize;
  for (const NamedData& member : members) {
    AppendEncodedName(*archive, member.name, key);
    PutInt32(*archive, static_cast<uint32_t>(offset));
    PutInt32(*archive, static_cast<uint32_t>(member.data.size()));
    offset += member.data.size();
  }
  return true;
}

// Repeated names are kept, in directory order. On failure `*members` still holds the entries read
// before the bad one.
bool ReadDirectory(const Bytes& archive, std::vector<Member>* members, std::string* error) {
  members->clear();
  if (archive.size() < kHeaderSize) {
    *error = "too short for an archive header";
    return false;
  }
  if (std::memcmp(archive.data(), kJfMagic, sizeof kJfMagic) != 0) {
    *error = "not an archive (no \"MOJF\" at its start)";
    return false;
  }
  const int32_t directoryOffset = GetInt32(archive, sizeof kJfMagic);
  // An offset equal to the archive's size passes: the directory is then empty and the loop below
  // does not run.
  if (directoryOffset < static_cast<int32_t>(kHeaderSize) || static_cast<size_t>(directoryOffset) > archive.size()) {
    *error = "the directory offset " + std::to_string(directoryOffset) + " lies outside the archive";
    return false;
  }
  const auto key = static_cast<uint8_t>(directoryOffset & 0xFF);
  for (size_t at = static_cast<size_t>(directoryOffset); at < archive.size();) {
    Member member;
    if (!ReadEntry(archive, &at, key, &member, error)) return false;
    members->push_back(member);
  }
  return true;
}

// The pointers lead into `members`, so that vector must outlive the result and stay unchanged
// while it is used.
std::vector<const Member*> FirstOfEachName(const std::vector<Member>& members) {
  std::vector<const Member*> first;
  std::set<std::string> seen;
  for (const Member& member : members) {
    if (seen.insert(member.name).second) first.push_back(&member);
  }
  return first;
}

}  // namespace jftool
