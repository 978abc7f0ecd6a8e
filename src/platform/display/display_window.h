// SPDX-License-Identifier: GPL-2.0-or-later
// The display's window as the mouse and the loop see it: where the game's pixels sit in the scaled
// window, and what the pump and the rests ask of it.
#pragma once
#include <chrono>

// Maps a point in window coordinates to game pixels (0..xres-1, 0..yres-1). False when the point
// lies in the black border; the game point is then the nearest pixel inside. Without a window
// (test mode, before the mode set) the mapping is one to one.
bool DisplayWindowToGame(int windowX, int windowY, int* gameX, int* gameY);
// Window pixels per game pixel (1 without a window).
double DisplayScale();
// Puts the pointer over the game pixel (x, y) while it is over the window and the window has the
// focus; nothing else (no window, the pointer elsewhere).
void DisplayMovePointer(int gameX, int gameY);

// The same mapping for a window of the given size showing a game of the given size (a window or
// game side of 0 maps one to one), and its scale: the largest whole factor that fits, where it
// covers at least 7/8 of the window's fitting size, else that fitting fraction. MapGamePoint goes
// the other way, to the window point in the middle of the game pixel.
bool MapWindowPoint(int windowW, int windowH, int gameW, int gameH, int windowX, int windowY, int* gameX,
                    int* gameY);
void MapGamePoint(int windowW, int windowH, int gameW, int gameH, int gameX, int gameY, int* windowX, int* windowY);
double WindowScale(int windowW, int windowH, int gameW, int gameH);

// Presents of the primary since the window opened (each one an upload and a present).
int DisplayPresentCount();

// For the pump and the rests (the loop calls these; the display never calls the loop).
// True while the window is open.
bool DisplayWindowOpen();
// The pump's pass: presents the primary when it changed and a refresh has passed since the last
// present; `paused` dims the picture (the primary stays as the game left it).
void DisplayPresent(bool paused);
// Alt+Enter and F11: between the window and full screen. Nothing without a window.
void DisplayToggleFullscreen();
// The window's first size: the given one (a size the player left it at in an earlier run), or with 0
// the largest picture at the full screen's scaling that fits the desktop's usable area. Before the
// display mode is set.
void DisplayChooseWindowSize(int width, int height);
// The window's size when the player has changed it since it opened (not full screen, not
// maximised); false otherwise and without a window.
bool DisplayPlayersWindowSize(int* width, int* height);
// 1 while the window covers the screen, 0 while it is a window, -1 without a window.
int DisplayFullscreenState();
// When the pump must next run for a present (time_point::max() when nothing waits).
std::chrono::steady_clock::time_point DisplayPresentDue();
// The window's X connection, which a rest watches for input; -1 when there is none to watch.
int DisplayConnection();
