// SPDX-License-Identifier: GPL-2.0-or-later
// The sound kit's test back end: rendered mix, virtual-clock playback and failure switches.
// In test mode the kit opens no audio device. Its mix advances in two ways, which add up:
//  - Render() mixes the next frames on demand and hands them to the test;
//  - clock-driven (on by default): before every kit operation the mix advances by the virtual time
//    passed since the previous one (read with testmode::Now(), never advancing the clock), so a
//    sound ends as virtual time passes even when nobody renders. What that advance mixes is
//    discarded (music is then not even rendered) unless a capture or a watcher runs. A status query
//    that finds its sound playing while no virtual time has passed since the previous kit
//    operation advances the virtual clock by 1 ms, so that a loop waiting on the status alone ends.
// Everything here is reset when the test back end is installed or removed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soundkittest {

constexpr int kRenderRate = 44100;  // the test back end's output: interleaved stereo int16

// The kit operations that a switch can make fail (the option setter has one switch per option).
enum class Op {
  Startup, WindowOption, PrimaryBufferOption, Init, StartBackgroundPlay, OpenChannels,
  AllocEffectChannels, LoadModule, PlayModule, SetMusicVolume, StopModule, FreeModule, LoadSample,
  PlaySample, StopSample, FreeSample, FreeEffectChannels, CloseChannels, StopBackgroundPlay, Close,
  None  // no switch: the status query has none, and a table of cases says "nothing fails" with it
};
constexpr int kSwitchedOps = static_cast<int>(Op::None);
// While set, the operation fails at once with the "Refused by test switch" error and changes nothing.
void SetFailing(Op op, bool failing = true);

// The next `frames` frames of the mix, after catching up with the virtual clock. Empty when the
// kit is not initialised.
std::vector<int16_t> Render(size_t frames);

void SetClockDriven(bool on);
// Clock-driven mixing in whole buffers of `frames`, each mixed one buffer ahead as the device
// does, so starts and status reads see what they see on the device; 0 (the default): frame by frame.
void SetDeviceBuffer(size_t frames);
// The audio device goes away, as when it is unplugged: from the next kit call on, the kit reports
// the loss once and everything it mixes is silence, while its clock goes on.
void RemoveDevice();
// Keeps what the clock-driven advance mixes, from now on, silence included.
void StartCapture();
std::vector<int16_t> TakeCapture();

// Sees every frame the clock-driven advance mixes while something sounds (music rendered too),
// without keeping it; an empty function stops watching.
void WatchMix(std::function<void(const int16_t* interleavedStereo, size_t frames)> watcher);

// Every sample played since the test back end was installed, in order, with the file it was loaded
// from and what the play asked for; `ended` once the mixer let go of it, `whole` when it then had
// played to its last frame (not stopped, stolen or cut).
struct PlayRecord {
  std::string file;
  uint32_t rate = 0;
  int volume = 0;
  bool ended = false;
  bool whole = false;
};
const std::vector<PlayRecord>& Plays();

// Real back end (outside test mode): copies what the audio callback hands to the device.
void TapDevice(bool on);
std::vector<int16_t> TakeDeviceTap();

// What the kit holds, for checks.
struct KitState {
  bool started = false;
  bool running = false;      // initialised
  bool background = false;   // background play on
  int channels = 0;          // open channels, 0 when closed
  int effectChannels = 0;    // auto-effect channels, 0 when none
  size_t samples = 0;        // loaded samples
  size_t modules = 0;        // loaded modules
  int outputRate = 0;
  bool deviceLost = false;
  size_t playingsHeld = 0;   // playings the mixer still holds (each keeps its sample's data)
};
KitState State();

}  // namespace soundkittest
