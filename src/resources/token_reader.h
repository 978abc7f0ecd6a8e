// Whitespace-separated tokens of a text file, read through the game file layer.
#pragma once
#include <cstdint>

#include "resources/game_file.h"

// The number a value token stands for in the game's text files: white space, an optional sign and
// the digits up to the first other character ("3abc" is 3, "abc3" is 0); beyond 32 bits it stops at
// the nearest limit.
int32_t TokenNumber(const char* token);

class TokenReader {
 public:
  explicit TokenReader(const char* fileName);  // logs its open; always yields a reader
  ~TokenReader();                             // logs "Closing file.." and closes
  TokenReader(const TokenReader&) = delete;
  TokenReader& operator=(const TokenReader&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // The next token, newly allocated (caller frees with delete[]), or null at the end of input.
  // A last token not followed by a separator is not delivered. A reader whose file did not open
  // reports the end at once.
  char* NextToken();

 private:
  GameFile file_ = nullptr;
  char* fileName_ = nullptr;
  char* buffer_ = nullptr;  // collection buffer: starts at 20 bytes, doubles when full
  size_t capacity_ = 0;

  bool GrowBuffer();  // false when memory runs out
};
