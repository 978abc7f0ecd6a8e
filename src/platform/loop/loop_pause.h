// SPDX-License-Identifier: GPL-2.0-or-later
// Pausing while the player looks away: what a lost window focus pauses on the screen that is up.
#pragma once

// On screens that play on by themselves (a game, the intro) a lost focus, a minimised window, P or
// Pause stop everything: the game's tick-count and key-state calls do not return until the pause
// ends (and then the tick count goes on from where it stood), the sound is paused, no key press
// reaches the game and the picture is dimmed. On every other screen (the menu, the help, credits
// and quit screens) a lost focus only pauses the sound, and P and Pause do nothing.
enum class FocusPause { SoundOnly, Everything };

// The game calls this where such a screen begins and again where it ends. SoundOnly also ends a
// pause the player started with a key. The program starts with SoundOnly.
void SetFocusPause(FocusPause what);
