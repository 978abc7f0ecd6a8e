// SPDX-License-Identifier: GPL-2.0-or-later
// Changing one keyword's value in the settings file and keeping everything else of it as it was:
// the player's comments, spacing, unknown words and the order of the lines.
#pragma once
#include <string>

// The text with the keyword's value set: the value of the keyword's last use (the one the reader
// keeps) replaced in place, or, when the text does not use it, a line "keyword value" put before
// "end" (at the end when there is none, after a "//" when the text ends inside a comment).
std::string WithKeywordValue(const std::string& text, const std::string& keyword, const std::string& value);

// Reads "vexlin.cfg" as the game reads it (the player's own copy, else the one shipped), sets the
// keyword's value and writes the result as the player's own copy, whole, all under the file's lock.
// 1 when written; 0 with the log line "Could not save the setting <keyword> : <value> (<reason>)"
// when the file cannot be read or written (what was there stays as it was).
int SaveSetting(const char* keyword, const std::string& value);
// The same for a number.
int SaveSetting(const char* keyword, int value);
