// SPDX-License-Identifier: GPL-2.0-or-later
// The screens drawn in the best scores' lettering: their pictures decoded without the decoder's
// log lines, and words laid from the letters picture onto the picture.
#pragma once
#include "graphics/draw.h"

// Decodes the file into the surface at (0, 0) without the decoder's lines (these screens are not
// part of the game's log); 0, with "Error loading pcx : <file> from method <method>", on failure.
int DecodeQuietly(CDraw& draw, SurfaceId id, const char* fileName, const char* method);

// Up to `most` characters of `text` from the letters picture in the back buffer onto the secondary
// surface, the first at (x, y); the marked set when `marked`. A character the lettering does not
// hold shows as a blank.
void DrawLetters(CDraw& draw, const char* text, int x, int y, int most, bool marked);
