// SPDX-License-Identifier: GPL-2.0-or-later
// console_read COMMAND...: runs the command from a console of its own, as cmd runs a windowed
// program typed at its prompt (Windows hands such a program no standard handles), waits for it,
// and prints the console's text, row by row, in UTF-8 with the trailing blanks cut.
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: console_read COMMAND...\n");
    return 2;
  }
  wchar_t command[4096] = L"";
  for (int i = 1; i < argc; ++i) {
    if (i > 1) wcscat(command, L" ");
    wcscat(command, L"\"");
    wcscat(command, argv[i]);
    wcscat(command, L"\"");
  }
  // Our own output goes to the caller's stream; the console is for the program.
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  FreeConsole();
  if (!AllocConsole()) {
    fprintf(stderr, "console_read: no console (%lu)\n", GetLastError());
    return 1;
  }
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
  STARTUPINFOW start = {sizeof start};
  start.dwFlags = STARTF_USESTDHANDLES;  // all three none
  PROCESS_INFORMATION process;
  if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &start, &process)) {
    fprintf(stderr, "console_read: cannot start the program (%lu)\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, 60000);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CONSOLE_SCREEN_BUFFER_INFO info;
  GetConsoleScreenBufferInfo(screen, &info);
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    wchar_t line[1024];
    DWORD width = info.dwSize.X < 1024 ? (DWORD)info.dwSize.X : 1024, read = 0;
    COORD at = {0, row};
    ReadConsoleOutputCharacterW(screen, line, width, at, &read);
    while (read > 0 && line[read - 1] == L' ') --read;
    char utf8[4096];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, line, (int)read, utf8, sizeof utf8, NULL, NULL);
    DWORD written;
    WriteFile(out, utf8, (DWORD)bytes, &written, NULL);
    WriteFile(out, "\n", 1, &written, NULL);
  }
  return (int)status;
}
