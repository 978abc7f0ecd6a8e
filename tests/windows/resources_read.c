// SPDX-License-Identifier: GPL-2.0-or-later
// resources_read PROGRAM.exe: what Windows finds in a program's resources, one fact a line: each
// picture size of its first icon ("icon 16"), as Explorer shows it, then its manifest's text.
#include <stdio.h>
#include <windows.h>

#pragma pack(push, 2)
typedef struct {
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
} IconEntry;
typedef struct {
  WORD reserved, type, count;
  IconEntry entries[1];
} IconGroup;
#pragma pack(pop)

static BOOL CALLBACK TakeFirst(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR first) {
  (void)module;
  (void)type;
  *(LPCWSTR*)first = name;
  return FALSE;
}

static const void* Resource(HMODULE module, LPCWSTR type, DWORD* size) {
  LPCWSTR name = NULL;
  EnumResourceNamesW(module, type, TakeFirst, (LONG_PTR)&name);
  HRSRC found = name ? FindResourceW(module, name, type) : NULL;
  if (!found) return NULL;
  *size = SizeofResource(module, found);
  return LockResource(LoadResource(module, found));
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: resources_read PROGRAM.exe\n");
    return 2;
  }
  HMODULE module = LoadLibraryExW(argv[1], NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) {
    fprintf(stderr, "resources_read: cannot open the program (%lu)\n", GetLastError());
    return 1;
  }
  DWORD size = 0;
  const IconGroup* group = Resource(module, (LPCWSTR)RT_GROUP_ICON, &size);
  for (WORD i = 0; group && i < group->count; ++i) printf("icon %d\n", group->entries[i].width ? group->entries[i].width : 256);
  const char* manifest = Resource(module, (LPCWSTR)RT_MANIFEST, &size);
  if (manifest) fwrite(manifest, 1, size, stdout);
  return 0;
}
