// SPDX-License-Identifier: GPL-2.0-or-later
// The help's lines on Linux (and in the browser, which shares them): the settings, the player's own
// copy and the log where the file layer puts them, and the manual page; answers go to standard
// output as they are.
#include <string_view>

#include "platform/core/command_line_system.h"
#include "platform/core/core_files.h"
#include "platform/core/version.h"

namespace {

constexpr std::string_view kSettingsName = "vexlin.cfg";
constexpr std::string_view kLogName = "data\\vexlin.log";
constexpr std::string_view kScoresName = "data\\scores.txt";

}  // namespace

namespace helplines {

void AddPlaces(std::string& text) {
  const HostPlaces& places = ProgramPlaces();
  text += "Settings are read from:\n  " + ShownPlace(HostPath(kSettingsName)) + "\n";
  if (places.shared && !places.configDir.empty()) {
    text += "  or, when it exists, your own copy:\n  " + PlacedIn(places.configDir, kSettingsName) + "\n";
  }
  text += "The log is written to:\n  " + ShownPlace(HostPath(kLogName)) + "\n";
  text += "The best scores are kept in:\n  " + ShownPlace(HostPath(kScoresName)) + "\n";
}

std::string MoreLine() { return std::string("More in the manual page: man 6 ") + kProgramName; }

void ReachConsole() {}

void Write(const std::string& text, std::FILE* out) { std::fwrite(text.data(), 1, text.size(), out); }

}  // namespace helplines
