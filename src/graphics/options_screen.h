// SPDX-License-Identifier: GPL-2.0-or-later
// The options screen's picture: its lines over the background, in the best scores' lettering.
#pragma once
#include <string>

#include "graphics/draw.h"
#include "graphics/options_layout.h"

struct OptionText {
  std::string label;
  std::string value;
};

// Puts the lines on the screen with line `selected` picked out and `message` under them. Leaves the
// screen in the back buffer as well, so the cursor can be drawn over it and erased. 0, with one log
// line, when a picture is missing or damaged; the screen is then left as it was.
int ShowOptionsScreen(CDraw& draw, const OptionText (&lines)[optionslayout::kLines], int selected,
                      const std::string& message);
