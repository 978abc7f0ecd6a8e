// SPDX-License-Identifier: GPL-2.0-or-later
// --help and --version: answered from a table before anything else starts, so they need no display
// and never open the log. The places in the help are the ones the file layer resolves (each
// system's lines are in its own command_line_*.cpp).
#include "platform/core/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/command_line_system.h"
#include "platform/core/version.h"

namespace {

constexpr int kAnswered = 0;
constexpr int kNotWritten = 1;  // the answer could not be written: a script must not take it as given
constexpr size_t kColumn = 16;  // where the options' and the keys' texts start

// One line of the key list. An empty `where` continues the group above it, so the order of the
// rows in kKeys matters.
struct Key {
  const char* where;
  const char* keys;
};

constexpr Key kKeys[] = {
    {"menu", "Up, Down or the mouse: move the highlight"},
    {"", "Enter, Space, the left button or the wheel: choose"},
    {"", "F2: the options screen (sound, level, keys, full screen)"},
    {"game", "Left, Right: move the piece; Up: turn it; Down: drop it faster"},
    {"", "Space: drop it to the bottom; Ctrl: fire the armed bomb"},
    {"", "Esc: end the game"},
    {"game, intro", "P or Pause: pause; P, Pause or Esc go on"},
    {"anywhere", "Alt+Enter or F11: switch between a window and the full screen"},
    {"gamepad", "D-pad or left stick: the arrows; A: Space; B: Up;"},
    {"", "X or right shoulder: Ctrl; Start: Enter; Back: Esc"},
};

struct Builtin {
  const char* name;
  const char* shortName;  // what a user of the system's other programs types first
  const char* help;
  std::string (*text)(std::span<const ExtraOption> extras);
};

// Gives VersionText the signature the table needs; the extras are not used.
std::string Version(std::span<const ExtraOption>) { return VersionText(); }

constexpr Builtin kBuiltins[] = {
    {.name = "--help", .shortName = "-h", .help = "print this help and exit", .text = HelpText},
    {.name = "--version", .shortName = "-V", .help = "print the name and version and exit", .text = Version},
};

// Pads the name to the text column but leaves at least one space. "--help" takes 8 characters with
// its indent and is filled to 16; a name of 14 takes 16 and is filled to 17, pushing its text one
// column right.
void AddOptionLine(std::string& text, const char* name, const char* help) {
  std::string line = std::string("  ") + name;
  line.resize(std::max(line.size() + 1, kColumn), ' ');
  text += line + help + "\n";
}

}  // namespace

std::string ShownPlace(const std::string& path) {
  if (path.empty()) return "nowhere (no home folder is known)";
  if (std::filesystem::path(path).is_absolute()) return path;
  return path + "\n  (in the working directory: no game data lies beside the program)";
}

namespace {

void AddKeys(std::string& text) {
  text += "Keys:\n";
  for (const Key& key : kKeys) {
    std::string line = std::string("  ") + key.where;
    line.resize(std::max(line.size() + 1, kColumn), ' ');
    text += line + key.keys + "\n";
  }
}

// The whole argument must match, case included: "--HELP" and "--help=x" are both ignored.
bool Named(const char* argument, const char* name) { return std::strcmp(argument, name) == 0; }

// The answer is out only when the stream took all of it: a closed or full output is an error.
int Delivered(std::FILE* out, int exitCode) {
  if (std::fflush(out) == 0 && std::ferror(out) == 0) return exitCode;
  const int error = errno;
  std::fprintf(stderr, "%s: cannot write the answer to standard output: %s\n", kProgramName, std::strerror(error));
  return exitCode == kAnswered ? kNotWritten : exitCode;
}

}  // namespace

std::string VersionText() { return std::string(kProgramName) + " " + kProgramVersion + "\n"; }

std::string HelpText(std::span<const ExtraOption> extras) {
  std::string text = VersionText() + "A falling-block puzzle game with bombs.\n\n";
  text += std::string("Usage: ") + kProgramName + " [option]\n";
  for (const Builtin& option : kBuiltins) {
    AddOptionLine(text, (std::string(option.shortName) + ", " + option.name).c_str(), option.help);
  }
  for (const ExtraOption& option : extras) AddOptionLine(text, option.name, option.help);
  text += "Without an option the game starts; other arguments are ignored.\n\n";
  helplines::AddPlaces(text);
  text += "\n";
  AddKeys(text);
  text += "\n" + helplines::MoreLine() + "\n";
  return text;
}

bool AnswerCommandLine(int argc, char** argv, std::span<const ExtraOption> extras, int& exitCode,
                       std::FILE* out) {
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    for (const Builtin& option : kBuiltins) {
      if (!Named(argv[i], option.name) && !Named(argv[i], option.shortName)) continue;
      helplines::ReachConsole();
      helplines::Write(option.text(extras), out);
      exitCode = Delivered(out, kAnswered);
      return true;
    }
    for (const ExtraOption& option : extras) {
      if (!Named(argv[i], option.name)) continue;
      helplines::ReachConsole();
      exitCode = Delivered(out, option.run());
      return true;
    }
  }
  return false;
}
