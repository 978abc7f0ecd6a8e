// How fast "as fast as it can" is: the game's busy loops rest between their questions, and the
// platform's Sleep waits out most of a Delay, both without moving the game's timing.
// Internal to src/platform: the game only sees GetTickCount, GetAsyncKeyState, PeekMessageA and Sleep.
#pragma once
#include <chrono>
#include <cstdint>

namespace rest {

using Clock = std::chrono::steady_clock;

// Each comes first in one question of the game, before the question's own pump run. When the game
// asks again within the same millisecond and no event came in since, its loop has come round with
// nothing new to see: the question first waits for the next event or the next millisecond,
// whichever comes first, and runs the pump's pass. The tick count is read more than once on
// purpose (a deadline's check, then the time noted), so it rests only from its fourth reading in a
// millisecond. A loop that has read neither the clock nor a sound's status since its last rest
// cannot see time pass: it rests until input comes in or a present is due (at most 20 ms). In test
// mode they do nothing: the virtual clock never waits.
void AskKeyState(int virtualKey);
void AskTickCount();
void AskMessage();  // only when the queue is empty
void AskSoundStatus();  // a sample playing's status

// Until `deadline`: runs the pump whenever an event comes in or a present is due, and sleeps in
// between. Returns at once in test mode.
void SleepUntil(Clock::time_point deadline);

}  // namespace rest
