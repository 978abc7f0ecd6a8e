// SPDX-License-Identifier: GPL-2.0-or-later
// The sound kit's test back end: failure switches, the mix rendered on demand, the clock-driven
// advance with its optional capture, and the real device's tap.
#include "platform/sound/sound_kit_headless.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/sound/sound_kit_internal.h"
#include "platform/core/core_test_mode.h"

namespace {

using kit::internal::Kit;

constexpr uint32_t kPollStepMs = 1;

struct TestBackEnd {
  bool failing[soundkittest::kSwitchedOps] = {};
  bool clockDriven = true;
  bool capturing = false;
  std::vector<int16_t> capture;
  bool primed = false;
  uint32_t lastNow = 0;
  uint64_t carry = 0;  // milliseconds times the rate, not yet a whole frame
  uint32_t pollAdvance = 0;  // what status polls added to the clock since the last catch-up
  bool quiet = false;        // nobody else moved the clock before this operation
  bool deviceRemoved = false;
  size_t deviceBuffer = 0;   // 0: the mix follows the clock frame by frame
  uint64_t clockFrames = 0;  // frames of virtual time since background play began, from `base`
  uint64_t base = 0;         // the mix's frame when background play began
  uint64_t lastBlockAt = 0;  // the clock frame of the last emulated device buffer
  std::function<void(const int16_t*, size_t)> watcher;
  std::map<uint32_t, std::string> sampleFiles;
  std::map<uint32_t, size_t> playRecords;  // playing handle to its record, until it ends
  std::vector<soundkittest::PlayRecord> plays;
};
TestBackEnd data;

// The device tap is written on SDL's audio thread.
struct DeviceTap {
  std::mutex lock;
  bool on = false;
  std::vector<int16_t> frames;
};
DeviceTap tap;

bool CanMix() { return Kit().running && Kit().mixer != nullptr; }

// What the clock-driven advance mixed goes to the capture (when one runs); a removed device
// hears nothing, though the mix goes on.
void Advance(uint64_t frames) {
  if (!data.capturing) {
    kit::internal::AdvanceMix(frames, nullptr);
    return;
  }
  const size_t first = data.capture.size();
  kit::internal::AdvanceMix(frames, &data.capture);
  if (data.deviceRemoved) std::fill(data.capture.begin() + static_cast<std::ptrdiff_t>(first), data.capture.end(), 0);
}

// Like the device: whole buffers, each mixed one buffer ahead of the clock.
void AdvanceByBuffers() {
  const uint64_t buffer = data.deviceBuffer;
  const uint64_t wanted = data.base + (data.clockFrames / buffer + 1) * buffer;
  const uint64_t mixed = Kit().mixer->MixedFrames();
  if (wanted <= mixed) return;
  data.lastBlockAt = data.clockFrames / buffer * buffer;
  Advance(wanted - mixed);
}

}  // namespace

namespace kit::internal {
namespace {

bool Refused(soundkittest::Op op) { return op != soundkittest::Op::None && data.failing[static_cast<int>(op)]; }

void PrimeClock() {
  data.primed = true;
  data.clockFrames = 0;
  data.lastBlockAt = 0;
  data.base = CanMix() ? Kit().mixer->MixedFrames() : 0;
  data.lastNow = testmode::Now();
  data.carry = 0;
  data.pollAdvance = 0;
  data.quiet = false;
}

void TestCatchUp() {
  if (!data.primed || !Kit().background || !CanMix()) return;
  const uint32_t now = testmode::Now();
  const uint32_t elapsed = now - data.lastNow;
  data.lastNow = now;
  data.quiet = elapsed == data.pollAdvance;
  data.pollAdvance = 0;
  if (DeviceHeld()) return;  // held: the time passes unheard, and the mix goes on from where it was
  data.carry += static_cast<uint64_t>(elapsed) * soundkittest::kRenderRate;
  const uint64_t frames = data.carry / 1000;
  data.carry %= 1000;
  data.clockFrames += frames;
  if (!data.clockDriven) return;
  if (data.deviceBuffer != 0)
    AdvanceByBuffers();
  else if (frames > 0)
    Advance(frames);
}

bool TestDeviceRemoved() { return data.deviceRemoved; }

uint64_t TestStartFrame(const Mixer& mixer) {
  if (data.deviceBuffer == 0 || !data.clockDriven || !data.primed) return mixer.MixedFrames();
  return mixer.MixedFrames() + std::min<uint64_t>(data.clockFrames - data.lastBlockAt, data.deviceBuffer);
}

// deliberate: a loop that polls the status alone would never see virtual time pass, so a poll
// that finds the sound playing with no time passed since the previous operation lets 1 ms pass,
// as a real poll takes time. Loops that read the tick count between polls see no difference.
void NotePlayingPoll() {
  if (!data.clockDriven || !data.primed || !Kit().background) return;
  if (!data.quiet) return;
  testmode::AdvanceClock(kPollStepMs);
  data.pollAdvance += kPollStepMs;
}

void NoteLoad(uint32_t sample, const char* fileName) {
  data.sampleFiles[sample] = fileName;
}

void NotePlay(uint32_t playing, uint32_t sample, uint32_t rate, int volume) {
  soundkittest::PlayRecord record;
  record.file = data.sampleFiles[sample];
  record.rate = rate;
  record.volume = volume;
  data.playRecords[playing] = data.plays.size();
  data.plays.push_back(record);
}

void NoteEnded(const std::vector<Mixer::Voice>& voices, size_t first) {
  for (size_t i = first; i < voices.size(); ++i) {
    auto found = data.playRecords.find(voices[i].handle);
    if (found == data.playRecords.end()) continue;
    soundkittest::PlayRecord& record = data.plays[found->second];
    record.ended = true;
    record.whole = !voices[i].stopping;
    data.playRecords.erase(found);
  }
}

int Open(Mixer* (*)()) { return soundkittest::kRenderRate; }
void Nothing() {}

}  // namespace

const BackEnd kHeadless{
    .open = Open,
    .outputGone = TestDeviceRemoved,
    .outputLost = Nothing,
    .catchUp = TestCatchUp,
    .startFrame = TestStartFrame,
    .refused = Refused,
    .primeClock = PrimeClock,
    .noteLoad = NoteLoad,
    .notePlay = NotePlay,
    .noteEnded = NoteEnded,
    .notePlayingPoll = NotePlayingPoll,
};

bool MixWatched() { return static_cast<bool>(data.watcher); }

void WatchMix(const int16_t* frames, size_t count) {
  if (data.watcher) data.watcher(frames, count);
}

void ResetTestBackEnd() {
  data = TestBackEnd{};
  std::lock_guard<std::mutex> guard(tap.lock);
  tap.on = false;
  tap.frames.clear();
}

void TapCallback(const int16_t* frames, size_t count) {
  std::lock_guard<std::mutex> guard(tap.lock);
  if (tap.on) tap.frames.insert(tap.frames.end(), frames, frames + 2 * count);
}

}  // namespace kit::internal

namespace soundkittest {

void SetFailing(Op op, bool failing) {
  if (op != Op::None) data.failing[static_cast<int>(op)] = failing;
}

std::vector<int16_t> Render(size_t frames) {
  kit::internal::BeforeOperation();
  if (!CanMix()) return {};
  std::vector<int16_t> out(2 * frames);
  kit::internal::WithMixer([&](Mixer& mixer) {
    mixer.Mix(out.data(), frames);
    return true;
  });
  if (data.deviceRemoved) std::fill(out.begin(), out.end(), 0);
  return out;
}

void SetClockDriven(bool on) {
  kit::internal::BeforeOperation();
  data.clockDriven = on;
}

void SetDeviceBuffer(size_t frames) {
  kit::internal::BeforeOperation();
  data.deviceBuffer = frames;
}

void RemoveDevice() { data.deviceRemoved = true; }

void WatchMix(std::function<void(const int16_t*, size_t)> watcher) {
  kit::internal::BeforeOperation();
  data.watcher = std::move(watcher);
}

const std::vector<PlayRecord>& Plays() {
  kit::internal::BeforeOperation();
  if (CanMix()) kit::internal::WithMixer([](Mixer&) { return true; });  // notes what has ended
  return data.plays;
}

void StartCapture() {
  kit::internal::BeforeOperation();
  data.capturing = true;
  data.capture.clear();
}

std::vector<int16_t> TakeCapture() {
  kit::internal::BeforeOperation();
  return std::move(data.capture);
}

void TapDevice(bool on) {
  std::lock_guard<std::mutex> guard(tap.lock);
  tap.on = on;
}

std::vector<int16_t> TakeDeviceTap() {
  std::lock_guard<std::mutex> guard(tap.lock);
  return std::move(tap.frames);
}

KitState State() {
  const kit::internal::State& kit = Kit();
  KitState view;
  view.started = kit.started;
  view.running = kit.running;
  view.background = kit.background;
  view.channels = kit.channels;
  view.effectChannels = kit.effectChannels;
  view.samples = kit.samples.size();
  view.modules = kit.modules.size();
  view.outputRate = kit.mixer != nullptr ? kit.mixer->OutputRate() : 0;
  view.deviceLost = kit.deviceLost;
  if (kit.mixer != nullptr) {
    view.playingsHeld = kit::internal::WithMixer([](Mixer& mixer) { return mixer.Voices(); });
  }
  return view;
}

}  // namespace soundkittest
