// SPDX-License-Identifier: GPL-2.0-or-later
// The best scores as the player meets them: the screen after a game that made the table, and the
// table printed by `ombrix --scores`.
#pragma once

class CGameLogic;

// After the game-over wait: enters the finished game into the kept table and, when it made the ten
// best and the table could be written, shows it with the game marked until a key, the left button or
// 8 seconds. Otherwise nothing.
void ShowBestScoresAfterGame(const CGameLogic& game);

// Prints the kept table on standard output, without a display; the program's exit code.
int PrintBestScores();
