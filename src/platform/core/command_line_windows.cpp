// SPDX-License-Identifier: GPL-2.0-or-later
// The help's Windows lines (the settings read, the player's own copy, the log, README.txt beside
// the program), and answers that reach the console the program was started from: a windowed
// program has none of its own, so it writes to its parent's, in UTF-16 as the console shows text.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string_view>

#include "platform/core/command_line_system.h"
#include "platform/core/core_files.h"

namespace {

constexpr std::string_view kSettingsName = "vexlin.cfg";
constexpr std::string_view kLogName = "data\\vexlin.log";
constexpr std::string_view kScoresName = "data\\scores.txt";
constexpr std::string_view kReadme = "README.txt";

// Standard output or error that leads somewhere: redirected to a file or a pipe, or a console.
bool StreamLeadsSomewhere(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::wstring Utf16(const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

// Opens standard stream `stream` (descriptor `fd`) on the console. The C runtime of a windowed
// program marks a stream it found no handle for as unopened, and freopen does not take such a stream:
// it gets its descriptor first.
void OpenOnConsole(std::FILE* stream, int fd) {
  const int console = _open("CONOUT$", _O_RDWR);
  if (console < 0) return;
  _dup2(console, fd);
  _close(console);
  if (_fileno(stream) < 0) stream->_file = fd;
  std::freopen("CONOUT$", "r+", stream);  // read too: the console answers GetConsoleMode
}

}  // namespace

namespace helplines {

// The file read is named once: the player's own copy when there is one, else the game's, then
// where a copy of one's own would be read from.
void AddPlaces(std::string& text) {
  const HostPlaces& places = ProgramPlaces();
  const std::string read = HostPath(kSettingsName);
  text += "Settings are read from:\n  " + ShownPlace(read) + "\n";
  if (places.shared && !places.configDir.empty()) {
    const std::string own = PlacedIn(places.configDir, kSettingsName);
    if (own != read) text += "  or, once you put a copy of your own there, from:\n  " + own + "\n";
  }
  text += "The log is written to:\n  " + ShownPlace(HostPath(kLogName)) + "\n";
  text += "The best scores are kept in:\n  " + ShownPlace(HostPath(kScoresName)) + "\n";
}

std::string MoreLine() { return "More in " + PlacedIn(ProgramPlaces().gameDir, kReadme); }

// A stream redirected by the caller stays where it leads; a missing one is reopened on the console.
void ReachConsole() {
  const bool output = StreamLeadsSomewhere(STD_OUTPUT_HANDLE), error = StreamLeadsSomewhere(STD_ERROR_HANDLE);
  if (output && error) return;
  // Wine hands a windowed program its parent's console already.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
  if (!output) OpenOnConsole(stdout, 1);
  if (!error) OpenOnConsole(stderr, 2);
}

void Write(const std::string& text, std::FILE* out) {
  std::fflush(out);
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Utf16(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace helplines
