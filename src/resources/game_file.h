// SPDX-License-Identifier: GPL-2.0-or-later
// The game file layer: archive members and plain files behind one kind of handle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// A handle is a standard stream; for an archive member it is a stream on the archive file whose
// reads, seeks and positions are confined to the member's window.
using GameFile = std::FILE*;

// Archive member first (JfOpen), then the plain file of the same name. Null when neither opens.
GameFile GameFileOpen(const char* name, const char* mode);
// Whole elements read; a member never reads past its window (a partial element is not read).
size_t GameFileRead(void* buffer, size_t elementSize, size_t count, GameFile file);
// Origins 0, 1, 2 (start, current, end). 0 on success; a member seek outside 0..size or with another
// origin gives -1 and leaves the position.
int GameFileSeek(GameFile file, long offset, int origin);
// Position (member-relative for members), or -1.
long GameFileTell(GameFile file);
// 0 on success.
int GameFileClose(GameFile file);

// The registry of open member handles, in order of opening.
struct OpenMember {
  GameFile handle;
  int32_t windowStart;
  int32_t windowSize;
  OpenMember* next;
};
struct OpenMemberRegistry {
  OpenMember* head = nullptr;
  OpenMember* tail = nullptr;
};
extern OpenMemberRegistry OpenMemberList;
// Called by JfOpen.
void RegisterOpenMember(GameFile handle, int32_t windowStart, int32_t windowSize);
// The first entry of that handle, or null (JfOpen checks its registration with it).
const OpenMember* FindOpenMember(GameFile handle);
// Drops every entry without closing the streams: their handles count as plain from then on
// (the archive's reset for tests).
void ForgetOpenMembers();
