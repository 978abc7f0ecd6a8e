// SPDX-License-Identifier: GPL-2.0-or-later
// The help picture with the player's own keys lettered over its key column.
#pragma once
#include <string>

#include "graphics/draw.h"
#include "graphics/help_layout.h"

// Puts the help picture on the screen with each row's text that is not empty written over that
// row of its key column, in the lettering's marked set. 0, with one log line, when a picture is
// missing or damaged; the screen is then left as it was.
int ShowHelpWithKeys(CDraw& draw, const std::string (&rows)[helplayout::kKeyRows]);
