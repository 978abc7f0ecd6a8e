// SPDX-License-Identifier: GPL-2.0-or-later
// Reading "vexlin.cfg" into GlobalSettings.
#pragma once

// Returns 1 on success, 0 when the file cannot be opened (ErrorText is then set).
// A file that ends before "end" stops the parse and keeps the values read so far (success).
int ParseGlobalSettings(const char* fileName);
// Whether the token is a keyword of the file, which takes the next token as its value.
bool IsSettingsKeyword(const char* token);
