// The joined-file archive: its directory in memory and the opening of its members.
#include "resources/archive.h"

JfDirectoryList JfDirectory;
bool JfEnabled = false;

void JfOpenArchive(const char*) {}
JfDirEntry* JfFindEntry(const char*) { return nullptr; }
std::FILE* JfOpen(const char*, const char*) { return nullptr; }
void JfEncodeName(char*, uint8_t) {}
void JfDecodeName(char*, uint8_t) {}
void JfResetArchive() {}
