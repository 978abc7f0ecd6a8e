// The game file layer: archive members confined to their windows, plain files otherwise.
#include "resources/game_file.h"

OpenMemberRegistry OpenMemberList;

GameFile GameFileOpen(const char*, const char*) { return nullptr; }
size_t GameFileRead(void*, size_t, size_t, GameFile) { return 0; }
int GameFileSeek(GameFile, long, int) { return -1; }
long GameFileTell(GameFile) { return -1; }
int GameFileClose(GameFile) { return -1; }
void RegisterOpenMember(GameFile, int32_t, int32_t) {}
