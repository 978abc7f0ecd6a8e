// SPDX-License-Identifier: GPL-2.0-or-later
// Whitespace-separated tokens of a text file, read through the game file layer, and the keyword
// files' grammar on top of them (the settings file and the level descriptions).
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

// The one syntax of the settings file and the level descriptions: tokens in keyword position up to
// a token "end", comments from a token "//" to the next one, and after a keyword its values, taken
// in order whatever they look like. The two rules that might seem to differ between the files are
// the same in both: a value "end" is only a value (it ends nothing), and the end of the file stops
// the reading at once wherever it comes, keeping whatever was stored before it (a position's x
// without its y). What a cut-off file means is the caller's: the settings still count as read, a
// level still loads its pictures.
class KeywordReader {
 public:
  explicit KeywordReader(TokenReader& tokens) : tokens_(tokens) {}

  // The next token in keyword position, comments skipped, newly allocated (delete[]); null at "end"
  // or at the end of the file, and from then on.
  char* NextKeyword();
  // The next token as a value, newly allocated; null at the end of the file, which also ends the
  // keywords.
  char* NextValue();
  // The next value as a number (TokenNumber); false at the end of the file.
  bool NextNumber(int32_t* value);

 private:
  char* Next();        // the next token; the end of the file ends the reading
  bool SkipComment();  // false when the file ends inside the comment

  TokenReader& tokens_;
  bool done_ = false;
};
