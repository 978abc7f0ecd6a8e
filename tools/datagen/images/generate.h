// SPDX-License-Identifier: GPL-2.0-or-later
// The generator's products: each picture of the game and its text files, made from nothing.
#pragma once
#include <string>

#include "common/image.h"

namespace datagen {

Image MakeFont();
Image MakeBlocks();
Image MakeWeapons();
Image MakeCursor();

Image MakeTitle();
Image MakeMenuStrip();
Image MakeHelp();
Image MakeCredits();
Image MakeBestScores();
Image MakeScoreLetters();
Image MakeOptions();

Image MakeAlertScreen();
Image MakeAlertFrames();
Image MakeAlertOverlay();

Image MakeBackground(int theme);
Image MakeFrame(int theme);
Image MakeStatic(int theme);
Image MakeNextPieces(int theme);
Image MakeGameOver(int theme);

// The blank look of one digit place of a theme's number fields; the frame lays it under every
// place and each digit image starts from it, so places left undrawn match drawn ones.
Image DigitBlank(int theme);

std::string LevelText(int theme);
std::string SettingsText();

}  // namespace datagen
