// SPDX-License-Identifier: GPL-2.0-or-later
// The platform's start-up: the one list of everything the platform signs up before the game's first
// call. main() calls StartPlatform first; so do the tests' main, the program harness, the soak, the
// benchmarks and the fuzzers.
//
// The list (loop_start.cpp), in its fixed order:
// - the loop's hooks into the floors below it (core_loop_hooks.h);
// - each back-end slot's switch (core_back_end.h), the core's first: test mode swaps them all;
// - the resets test mode runs on Install and Remove;
// - the devices that hear SDL's events and the test clock, in the order they hear each one.
// A system's own entries (the Windows session's window listener) sit in the list under that
// system's #if; a new system joins by adding its entries there, never by signing itself up
// elsewhere (at static initialisation, on first use or inside a query).
#pragma once

// Fills the list in, once; a second call does nothing.
void StartPlatform();
