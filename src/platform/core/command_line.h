// SPDX-License-Identifier: GPL-2.0-or-later
// The few options a desktop program answers before it starts (--help or -h, --version or -V, and
// the app's own), without a display and without touching the log. Every other argument is ignored.
#pragma once
#include <cstdio>
#include <span>
#include <string>

// An option the app adds: its name ("--scores"), its line in the help, and what it does instead of
// the game (returns the exit status).
struct ExtraOption {
  const char* name;
  const char* help;
  int (*run)();
};

// Looks through the arguments for --help (-h), --version (-V) or one of `extras`; the first one found
// is answered (on `out`) and the function returns true with the status to exit with: non-zero, with a
// line on standard error, when `out` did not take the whole answer (closed, full). With none it
// returns false: the game starts, whatever else the command line holds.
bool AnswerCommandLine(int argc, char** argv, std::span<const ExtraOption> extras, int& exitCode,
                       std::FILE* out = stdout);

// "ombrix 0.1.0".
std::string VersionText();
// The usage with the extras' lines, where the settings are read and the log written on this
// machine, the keys, and the manual page.
std::string HelpText(std::span<const ExtraOption> extras);
