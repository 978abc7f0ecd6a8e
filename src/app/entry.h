// The program's entry function: start-up, intro, the main menu and the quit sequence.
#pragma once

#include "platform/window.h"

// Returns 0 in every case, failures included. Tests call it with the test back end installed.
int OmbrixMain(HINSTANCE instance);
