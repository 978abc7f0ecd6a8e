// SPDX-License-Identifier: GPL-2.0-or-later
// Keys named as SDL names them ("Left", "A", "Keypad 4") turned into the game's key codes, so a
// player can choose the game's keys in the settings file.
#pragma once

// The game's key code for the named key, matched without regard to case, a "_" standing for a
// blank ("Keypad_4"); from then on the key state follows that key. 0 for a name no key has, and for
// the keys the menu and the platform keep for themselves (Enter, P, Pause, F11).
int GameKeyFromName(const char* name);

// Whether one key press holds both codes: the same code, or either-side Control, Shift or Alt and one
// side of it (the game's own Control key fires with Left Ctrl, so Left Ctrl can do nothing else).
bool KeysOverlap(int gameKey, int otherKey);

// The game's key code that the keyboard's scancode holds down among the keys named so far; 0 for none.
int NamedGameKeyOf(int scancode);
// Calls `each` with every named key's game code and scancode (the pump reads their state).
void ForEachNamedKey(void (*each)(int gameKey, int scancode));
// Forgets the named keys (tests run the program many times).
void ForgetNamedKeys();
