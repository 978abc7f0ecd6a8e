// SPDX-License-Identifier: GPL-2.0-or-later
// The one owner of what the menu and the game play: loading, playing, stopping and freeing the
// sample slots, starting and fading the music, and the kit's error line. Every volume the menu and
// the game give reaches the kit through here.
#pragma once
#include <cstdint>

// Logs "MIDAS reports error as : <text>" with the kit's text for its last error.
void LogKitError();

// Frees the slot's sample before a new sample is loaded into it. What it still plays goes on to
// its end (the kit frees the data then), so a one-shot sound is never cut off by the next load.
// The handle may already be stale (freed by the menu or the alert); the kit refuses it
// harmlessly, so the result is not looked at. Slots outside 0 to 5 are ignored.
void ReleaseSampleSlot(int slot);

// The two lines a load logs, each a format that may name the file with one %s.
struct SampleLoadLines {
  const char* loaded;
  const char* failed;  // followed by the kit's reason
};

// Releases the slot's sample and loads the wave file into it. Returns whether it loaded; a slot
// outside 0 to 5 loads nothing and logs nothing.
bool LoadSlotSample(int slot, const char* fileName, const SampleLoadLines& lines);

// When "Playing sample nr <slot>" is logged: the game logs it before the kit starts the sound, the
// menu after (only a lost device's line can come between).
enum class PlayLine { BeforePlay, AfterPlay };

// When sound effects are on: plays the slot's sample on any effect channel, in the middle, and
// keeps the playing in the slot (the previous playing sounds on). A failure is logged with the
// kit's reason. Slots outside 0 to 5 play nothing.
void PlaySlotSample(int slot, int rate, int volume, int priority, PlayLine line = PlayLine::BeforePlay);

// Whether the slot's latest playing still sounds.
bool SlotSamplePlaying(int slot);
// Stops the slot's latest playing; false when the kit refused.
bool StopSlotSample(int slot);
// Frees the slot's sample and forgets it; false when the kit refused.
bool FreeSlotSample(int slot);

// Loads the module into MusicModule and plays it looping into MusicPlayHandle at the music volume.
// The results are not looked at: a module that fails leaves the music silent, and the later volume,
// stop and free calls on its handles fail harmlessly.
void StartMusic(const char* fileName);

// The music at the music volume, as the player's setting scales it now; false when the kit refused.
bool SetMusicToItsVolume();

// A fade of the music from the music volume down to `lastVolume`, a step every `stepMs`, then
// the module is stopped and freed.
struct MusicFade {
  int lastVolume;
  uint32_t stepMs;
  bool logsFailures;  // each refused step, stop and free is logged with the kit's reason
  bool endsOnClose;   // a program that is closing stops the fade at once
};
void FadeMusic(const MusicFade& fade);
