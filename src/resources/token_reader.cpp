// SPDX-License-Identifier: GPL-2.0-or-later
// Whitespace-separated tokens of a text file, read one byte at a time through the game file layer.
#include "resources/token_reader.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/log.h"

namespace {
// Collects bytes into a reusable buffer, hands out each finished token as a copy, and lays the
// keyword grammar over those tokens. TokenReader knows separators only; KeywordReader gives a
// token its meaning by position, so the same word may be a mark in one place and a value in
// another. Its reads all pass through Next, whose done_ flag makes the end final.
constexpr size_t kInitialTokenCapacity = 20;
constexpr const char* kCommentMark = "//";
constexpr const char* kEndMark = "end";

bool IsToken(const char* token, const char* text) { return std::strcmp(token, text) == 0; }

bool IsSeparator(unsigned char byte) { return byte == '\n' || byte == '\r' || byte == ' ' || byte == '\t'; }

// The length is passed in because the collection buffer has no terminator; the extra byte holds
// the one added here.
char* CopyBytes(const char* bytes, size_t length) {
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, bytes, length);
  copy[length] = '\0';
  return copy;
}
}  // namespace

TokenReader::TokenReader(const char* fileName) {
  LogPrintf("Trying to open file : %s", fileName != nullptr ? fileName : "");
  if (fileName != nullptr) fileName_ = CopyBytes(fileName, std::strlen(fileName));
  if (fileName_ != nullptr) file_ = GameFileOpen(fileName_, "r");
  if (file_ == nullptr) LogPrintf("Error opening file : %s", fileName != nullptr ? fileName : "");
}

TokenReader::~TokenReader() {
  LogPrintf("Closing file..");
  if (file_ != nullptr) GameFileClose(file_);
  delete[] fileName_;
  delete[] buffer_;
}

// Capacity runs 20, 40, 80 and so on. It is called only when the buffer is full, so copying
// capacity_ bytes keeps everything collected; on failure the old buffer stays in place.
bool TokenReader::GrowBuffer() {
  const size_t capacity = capacity_ == 0 ? kInitialTokenCapacity : capacity_ * 2;
  char* grown = new (std::nothrow) char[capacity];
  if (grown == nullptr) return false;
  if (buffer_ != nullptr) std::memcpy(grown, buffer_, capacity_);
  delete[] buffer_;
  buffer_ = grown;
  capacity_ = capacity;
  return true;
}

// Null also comes back when memory runs out, and KeywordReader then treats it as the end of the
// file.
char* TokenReader::NextToken() {
  if (file_ == nullptr) return nullptr;
  unsigned char byte = 0;
  do {
    if (GameFileRead(&byte, 1, 1, file_) != 1) return nullptr;
  } while (IsSeparator(byte));

  size_t length = 0;
  for (;;) {
    // Tested before the store, which also covers the first token, when length and capacity are
    // both 0.
    if (length == capacity_ && !GrowBuffer()) return nullptr;
    buffer_[length++] = static_cast<char>(byte);
    // deliberate: a last token that the end of the file cuts off is not delivered
    if (GameFileRead(&byte, 1, 1, file_) != 1) return nullptr;
    if (IsSeparator(byte)) return CopyBytes(buffer_, length);
  }
}

int32_t TokenNumber(const char* token) {
  const long value = std::strtol(token, nullptr, 10);
  // These limits matter where long is wider than 32 bits: 3000000000 becomes 2147483647.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

char* KeywordReader::Next() {
  if (done_) return nullptr;
  char* token = tokens_.NextToken();
  if (token == nullptr) done_ = true;
  return token;
}

// Starts after the opening mark has been taken. Only a token that is exactly the mark closes the
// comment, so "end" or "//x" inside it is passed over.
bool KeywordReader::SkipComment() {
  for (char* token = Next(); token != nullptr; token = Next()) {
    const bool closes = IsToken(token, kCommentMark);
    delete[] token;
    if (closes) return true;
  }
  return false;
}

char* KeywordReader::NextKeyword() {
  for (char* token = Next(); token != nullptr; token = Next()) {
    if (IsToken(token, kEndMark)) {
      delete[] token;
      // Setting done_ here makes later value reads fail too, so nothing after "end" is read.
      done_ = true;
      return nullptr;
    }
    if (!IsToken(token, kCommentMark)) return token;
    delete[] token;
    if (!SkipComment()) return nullptr;
  }
  return nullptr;
}

char* KeywordReader::NextValue() { return Next(); }

bool KeywordReader::NextNumber(int32_t* value) {
  // On failure the caller's number is left untouched.
  char* token = Next();
  if (token == nullptr) return false;
  *value = TokenNumber(token);
  delete[] token;
  return true;
}
