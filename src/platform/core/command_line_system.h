// SPDX-License-Identifier: GPL-2.0-or-later
// What the command line's answers do differently on each system (command_line_posix.cpp,
// command_line_windows.cpp): the help's lines on the places and on where to read more, and how an
// answer reaches the player.
#pragma once
#include <cstdio>
#include <string>

// A place as the help shows it: a path the file layer left relative lies in the working directory.
std::string ShownPlace(const std::string& path);

namespace helplines {

// "Settings are read from:" and "The log is written to:", with the places of this machine.
void AddPlaces(std::string& text);
// The help's last line, without its line end.
std::string MoreLine();
// Makes standard output and standard error reach the player before an answer is written.
void ReachConsole();
// Writes an answer on `out`, as the system shows text (the caller flushes it and checks for errors).
void Write(const std::string& text, std::FILE* out);

}  // namespace helplines
