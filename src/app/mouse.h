// SPDX-License-Identifier: GPL-2.0-or-later
// The menu's mouse: set up at start-up, polled by the screens that use it, released at shutdown.
#pragma once

#include "platform/input/input_mouse.h"

// Created by the entry function (the input object) and CreateMouse (the device).
extern IDirectInput* DirectInputObject;
extern IDirectInputDevice* MouseDevice;
// The latest good read.
extern DIMOUSESTATE MouseState;

// Sets MouseEnabled, then creates, sets up and acquires the device; any failing step logs its line
// and turns the mouse off for the run.
void CreateMouse();
// Reads the state (only while MouseEnabled) and sets MouseLeftDown and MouseWheelMoved.
void PollMouse();
// Gives the device and the input object back (only while MouseEnabled).
void ReleaseMouse();

// Forgets the device and the last read (tests run the program many times in one process).
void ResetMouseGlobals();
