// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file's keywords for the player's own choices: musicvolume, sfxvolume, repeatdelay and
// fullscreen, windowwidth, windowheight and the seven keys (keyquit, keyturn, keyleft, keyright, keydown, keydrop, keyfire).
#pragma once
#include "resources/token_reader.h"

// Before a file is read: nothing chosen yet.
void BeginPlayerKeywords();
// When `keyword` is one of these, reads its value, stores or refuses it with a log line and returns
// true; false for any other keyword (nothing read).
bool ReadPlayerKeyword(const char* keyword, KeywordReader& keys);
// After the file: two actions left on one key give the later choice back to its default, logged.
void EndPlayerKeywords();
// Whether `keyword` is one of these (each takes one value).
bool IsPlayerKeyword(const char* keyword);
// The keyword of an action's key ("keyleft"); null for no action.
const char* KeyKeywordName(int action);
