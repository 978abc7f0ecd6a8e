// SPDX-License-Identifier: GPL-2.0-or-later
// Lettering for the generated pictures: DejaVu faces rendered by FreeType into coverage masks.
#pragma once
#include <string>

#include "common/image.h"

namespace datagen {

enum class Face { Sans, SansBold, SansCondensedBold, SerifBold, MonoBold };

// Renders `text` (UTF-8) at `pixelSize` into a mask as tall as the face's line, the baseline at
// `*baseline` rows from the top when asked. An empty mask when the face cannot be loaded.
Mask RenderText(const std::string& text, Face face, int pixelSize, int* baseline = nullptr);

// The width in pixels that RenderText would give.
int TextWidth(const std::string& text, Face face, int pixelSize);

// Loads every face once; returns 1 when all of them are available, 0 otherwise (with the missing
// file named on stderr). Faces live until the program ends.
int LoadFaces();

}  // namespace datagen
