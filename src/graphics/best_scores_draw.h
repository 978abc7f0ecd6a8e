// SPDX-License-Identifier: GPL-2.0-or-later
// The best-scores screen: the table over its picture, in the game's digits and its own lettering.
#pragma once
#include "graphics/best_scores_layout.h"
#include "graphics/draw.h"
#include "resources/best_scores.h"

constexpr const char* kBestScoresPicture = "scores.pcx";
constexpr const char* kBestScoresLetters = "scorechr.pcx";

// Puts the table on the screen with entry `marked` (-1 for none) picked out. Decodes its two
// pictures without the decoder's lines (the screen is not part of the game's log); 0, with one log
// line, when a picture is missing or damaged, and the screen is then left as it was.
int ShowBestScores(CDraw& draw, const BestScoreTable& table, int marked);
