// SPDX-License-Identifier: GPL-2.0-or-later
// The sound kit's modules and samples: loading, playing, volume, status, stopping and freeing.
#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_kit_internal.h"
#include "platform/sound/sound_kit_module.h"
#include "platform/core/core_loop_hooks.h"

using namespace kit::internal;
using soundkittest::Op;

namespace {

// A playing of the asked kind that the kit gave, sounding or ended.
bool KnownPlaying(KitPlayHandle playing, bool music) {
  // The music flag keeps the kinds apart: a sample's playing given to KitStopModule fails as an
  // invalid handle, even while it sounds.
  auto found = Kit().playings.find(playing);
  return found != Kit().playings.end() && found->second.music == music;
}

// An ended playing has nothing left to stop.
bool StopPlaying(KitPlayHandle playing, bool music) {
  if (!KnownPlaying(playing, music)) return Fail(kInvalidHandle);
  // The mixer answers false when the playing is no longer sounding; that answer is dropped, so
  // stopping twice succeeds both times.
  WithMixer([playing](Mixer& mixer) { return mixer.Stop(playing); });
  return true;
}

// Forgets the thing; a module's playings stop with it, a sample's play on to their end (they hold
// its data).
template <typename Table>
bool FreeOwned(Table& table, uint32_t handle, bool stopPlayings) {
  auto found = table.find(handle);
  if (handle == 0 || found == table.end()) return Fail(kInvalidHandle);
  if (stopPlayings) {
    // The play functions pass the module's handle as the owner, so this one call reaches its
    // playings without a search through the table of playings.
    WithMixer([handle](Mixer& mixer) {
      mixer.StopOwner(handle);
      return true;
    });
  }
  table.erase(found);
  return true;
}

}  // namespace

// Keeps the file's bytes, not an opened module: the one opened for the check is destroyed again,
// and each KitPlayModule opens its own, so playings of one module have separate positions.
KitModule KitLoadModule(const char* fileName) {
  if (!Ready(Op::LoadModule)) return 0;
  std::vector<uint8_t> bytes;
  int error = kOk;
  if (!ReadSoundFile(fileName, &bytes, &error)) return Fail(error);
  if (!IsAcceptedModule(bytes)) return Fail(kInvalidModule);
  const KitModule module = NewHandle();
  Kit().modules.emplace(module, std::move(bytes));
  return module;
}

KitPlayHandle KitPlayModule(KitModule module, bool loop) {
  if (!Ready(Op::PlayModule)) return 0;
  if (Kit().channels == 0) return Fail(kChannelsNotOpen);
  auto found = Kit().modules.find(module);
  if (module == 0 || found == Kit().modules.end()) return Fail(kInvalidHandle);
  std::unique_ptr<MusicStream> stream = OpenModuleStream(found->second, loop);
  if (stream == nullptr) return Fail(kInvalidModule);
  const KitPlayHandle playing = NewHandle();
  // Noted before the mixer starts it, since PlayMusic reports no failure; KitPlaySample has to
  // wait for the mixer's answer.
  Kit().playings[playing] = Playing{true};
  WithMixer([&](Mixer& mixer) {
    mixer.PlayMusic(playing, module, std::move(stream), kKitMaxVolume);
    return true;
  });
  return playing;
}

bool KitSetMusicVolume(KitPlayHandle playing, int volume) {
  if (!Ready(Op::SetMusicVolume)) return false;
  if (!KnownPlaying(playing, true)) return Fail(kInvalidHandle);
  if (volume < 0 || volume > kKitMaxVolume) return Fail(kInvalidArgument);
  // For an ended playing SetVolume answers false; that is ignored, so the call succeeds without
  // effect.
  WithMixer([=](Mixer& mixer) { return mixer.SetVolume(playing, volume); });
  return true;
}

bool KitStopModule(KitPlayHandle playing) {
  if (!Ready(Op::StopModule)) return false;
  return StopPlaying(playing, true);
}

bool KitFreeModule(KitModule module) {
  if (!Ready(Op::FreeModule)) return false;
  return FreeOwned(Kit().modules, module, true);
}

KitSample KitLoadWaveSample(const char* fileName, bool loop) {
  if (!Ready(Op::LoadSample)) return 0;
  int error = kOk;
  std::shared_ptr<SampleData> sample = LoadWave(fileName, loop, &error);
  if (sample == nullptr) return Fail(error);
  const KitSample handle = NewHandle();
  Kit().samples.emplace(handle, std::move(sample));
  Installed().noteLoad(handle, fileName);
  return handle;
}

// With all effect channels taken, priority 5 takes over the oldest playing of the lowest priority
// if that is 5 or less; if the lowest is 6, the call fails with kNoFreeChannel.
KitPlayHandle KitPlaySample(KitSample sample, uint32_t channel, int priority, uint32_t rate, int volume,
                            int panning) {
  if (!Ready(Op::PlaySample)) return 0;
  if (Kit().effectChannels == 0) return Fail(kNoEffectChannels);
  auto found = Kit().samples.find(sample);
  if (sample == 0 || found == Kit().samples.end()) return Fail(kInvalidHandle);
  // The mixer picks the channel, so only kKitAnyEffectChannel is accepted. Values out of range are
  // refused, not clamped: panning 64 passes, 65 does not.
  if (channel != kKitAnyEffectChannel || rate == 0 || volume < 0 || volume > kKitMaxVolume ||
      panning < -kMixerPanRange || panning > kMixerPanRange)
    return Fail(kInvalidArgument);
  const KitPlayHandle playing = NewHandle();
  const bool started = WithMixer([&](Mixer& mixer) {
    return mixer.PlaySample(playing, sample, found->second, priority, rate, volume, panning, StartFrame(mixer));
  });
  // The handle was already drawn but is neither recorded nor returned, so a refused playing stays
  // unknown to the other calls.
  if (!started) return Fail(kNoFreeChannel);
  Kit().playings[playing] = Playing{false};
  Installed().notePlay(playing, sample, rate, volume);
  return playing;
}

int KitSamplePlayStatus(KitPlayHandle playing) {
  loophooks::Loop().beforeSoundStatus();  // a loop that waits on a sound's end rests between its questions
  if (!Ready(Op::None)) return 0;
  if (!KnownPlaying(playing, false)) return Fail(kInvalidHandle);
  // Asked at StartFrame, the same frame a sample started now would begin on. An ended sample gives
  // 0 without Fail, so its end is not reported as an error.
  if (!WithMixer([playing](Mixer& mixer) { return mixer.IsSounding(playing, StartFrame(mixer)); })) return 0;
  Installed().notePlayingPoll();
  if (DeviceHeld()) loophooks::Loop().whileOutputHeld();  // a loop that waits on the status alone still sees the pause end
  return 1;
}

bool KitStopSample(KitPlayHandle playing) {
  if (!Ready(Op::StopSample)) return false;
  return StopPlaying(playing, false);
}

// Playings can go on because each voice holds its own shared pointer to the frames; the memory is
// freed when the last holder lets go.
bool KitFreeSample(KitSample sample) {
  if (!Ready(Op::FreeSample)) return false;
  return FreeOwned(Kit().samples, sample, false);
}
