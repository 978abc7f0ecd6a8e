// SPDX-License-Identifier: GPL-2.0-or-later
// Keys named as SDL names them ("Left", "A", "Keypad 4") turned into the game's key codes, so a
// player can choose the game's keys in the settings file.
#pragma once
#include <string>

// The game's key code for the named key, matched without regard to case, a "_" standing for a
// blank ("Keypad_4"); from then on the key state follows that key. 0 for a name no key has, and for
// the keys the menu and the platform keep for themselves (Enter, P, Pause, F2, F11). "Ctrl" is the
// game's own Control key, either of the two.
int GameKeyFromName(const char* name);
// The name a settings file gives the key with this game code ("Ctrl" for either Control, "Left_Ctrl",
// "A"); empty for a code no key holds.
std::string GameKeyName(int gameKey);

// The key pressed last since ForgetKeyPress, by the name GameKeyFromName reads ("Left_Ctrl",
// "Return" for Enter, which it refuses); empty when none was. Lets a screen ask the player for any
// key, also one the game does not follow yet.
std::string PressedKeyName();
void ForgetKeyPress();
// A key went down on the keyboard (the pump) or in a key script (test mode's keys by game code).
void NoteKeyPress(int scancode);
int ScancodeOfGameKey(int gameKey);

// Whether one key press holds both codes: the same code, or either-side Control, Shift or Alt and one
// side of it (the game's own Control key fires with Left Ctrl, so Left Ctrl can do nothing else).
bool KeysOverlap(int gameKey, int otherKey);

// The game's key code that the keyboard's scancode holds down among the keys named so far; 0 for none.
int NamedGameKeyOf(int scancode);
// Calls `each` with every named key's game code and scancode (the pump reads their state).
void ForEachNamedKey(void (*each)(int gameKey, int scancode));
// Forgets the named keys (tests run the program many times).
void ForgetNamedKeys();
