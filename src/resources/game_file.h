// SPDX-License-Identifier: GPL-2.0-or-later
// The game file layer: archive members and plain files behind one kind of handle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// An open game file, a value: its stream and, for an archive member, the member's window inside the
// archive file, to which its reads, seeks and positions are confined. A handle without a stream is
// none, and compares equal to nullptr.
struct GameFile {
  std::FILE* stream = nullptr;
  bool member = false;
  int32_t windowStart = 0;  // the member's first byte in the archive file
  int32_t windowSize = 0;

  GameFile() = default;
  GameFile(std::nullptr_t) {}  // none
  friend bool operator==(const GameFile& file, std::nullptr_t) { return file.stream == nullptr; }
};

// Archive member first (JfOpen), then the plain file of the same name. None when neither opens.
GameFile GameFileOpen(const char* name, const char* mode);
// Whole elements read; a member never reads past its window (a partial element is not read).
size_t GameFileRead(void* buffer, size_t elementSize, size_t count, GameFile file);
// Origins 0, 1, 2 (start, current, end). 0 on success; a member seek outside 0..size or with another
// origin gives -1 and leaves the position.
int GameFileSeek(GameFile file, long offset, int origin);
// Position (member-relative for members), or -1.
long GameFileTell(GameFile file);
// 0 on success; the stream is closed once, whatever it was.
int GameFileClose(GameFile file);
