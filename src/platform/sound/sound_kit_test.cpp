// The sound kit's test back end: failure switches, the mix rendered on demand, the clock-driven
// advance with its optional capture, and the real device's tap.
#include "platform/sound/sound_kit_test.h"

#include <algorithm>
#include <mutex>

#include "platform/sound/sound_kit_internal.h"
#include "platform/system/system_test_mode.h"

namespace {

using kitinternal::Kit;

constexpr size_t kChunkFrames = 4096;
// A clock jump longer than this is not mixed beyond it (no sound of the game lasts that long).
constexpr uint64_t kMaxCatchUpFrames = 600ull * soundkittest::kRenderRate;

constexpr uint32_t kPollStepMs = 1;

struct TestBackEnd {
  bool failing[static_cast<int>(soundkittest::Op::Count)] = {};
  bool clockDriven = true;
  bool capturing = false;
  std::vector<int16_t> capture;
  bool primed = false;
  uint32_t lastNow = 0;
  uint64_t carry = 0;  // milliseconds times the rate, not yet a whole frame
  uint32_t pollAdvance = 0;  // what status polls added to the clock since the last catch-up
  bool quiet = false;        // nobody else moved the clock before this operation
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

// Mixes `frames` into the capture (when one runs) or into nothing.
void AdvanceMix(uint64_t frames) {
  frames = std::min(frames, kMaxCatchUpFrames);
  static std::vector<int16_t> chunk(2 * kChunkFrames);
  while (frames > 0) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(frames, kChunkFrames));
    const bool busy = kitinternal::WithMixer([&](Mixer& mixer) {
      if (!mixer.Busy()) return false;
      mixer.Mix(chunk.data(), count, data.capturing);
      return true;
    });
    if (!busy) {
      // Nothing sounds: the rest is silence.
      if (data.capturing) data.capture.insert(data.capture.end(), 2 * frames, 0);
      return;
    }
    if (data.capturing) data.capture.insert(data.capture.end(), chunk.begin(), chunk.begin() + 2 * count);
    frames -= count;
  }
}

}  // namespace

namespace kitinternal {

bool Refused(soundkittest::Op op) {
  return op != soundkittest::Op::Count && testmode::Active() && data.failing[static_cast<int>(op)];
}

void PrimeClock() {
  data.primed = true;
  data.lastNow = testmode::Now();
  data.carry = 0;
  data.pollAdvance = 0;
  data.quiet = false;
}

void BeforeOperation() {
  if (!testmode::Active() || !data.primed || !Kit().background || !CanMix()) return;
  const uint32_t now = testmode::Now();
  const uint32_t elapsed = now - data.lastNow;
  data.lastNow = now;
  data.quiet = elapsed == data.pollAdvance;
  data.pollAdvance = 0;
  if (DeviceHeld()) return;  // held: the time passes unheard, and the mix goes on from where it was
  data.carry += static_cast<uint64_t>(elapsed) * soundkittest::kRenderRate;
  const uint64_t frames = data.carry / 1000;
  data.carry %= 1000;
  if (data.clockDriven && frames > 0) AdvanceMix(frames);
}

// deliberate: a loop that polls the status alone would never see virtual time pass, so a poll
// that finds the sound playing with no time passed since the previous operation lets 1 ms pass,
// as a real poll takes time. Loops that read the tick count between polls see no difference.
void NotePlayingPoll() {
  if (!testmode::Active() || !data.clockDriven || !data.primed || !Kit().background) return;
  if (!data.quiet) return;
  testmode::AdvanceClock(kPollStepMs);
  data.pollAdvance += kPollStepMs;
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

}  // namespace kitinternal

namespace soundkittest {

void SetFailing(Op op, bool failing) {
  if (op != Op::Count) data.failing[static_cast<int>(op)] = failing;
}

std::vector<int16_t> Render(size_t frames) {
  kitinternal::BeforeOperation();
  if (!CanMix()) return {};
  std::vector<int16_t> out(2 * frames);
  kitinternal::WithMixer([&](Mixer& mixer) {
    mixer.Mix(out.data(), frames);
    return true;
  });
  return out;
}

void SetClockDriven(bool on) {
  kitinternal::BeforeOperation();
  data.clockDriven = on;
}

void StartCapture() {
  kitinternal::BeforeOperation();
  data.capturing = true;
  data.capture.clear();
}

std::vector<int16_t> TakeCapture() {
  kitinternal::BeforeOperation();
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
  const kitinternal::State& kit = Kit();
  KitState view;
  view.started = kit.started;
  view.running = kit.running;
  view.background = kit.background;
  view.channels = kit.channels;
  view.effectChannels = kit.effectChannels;
  view.samples = kit.samples.size();
  view.modules = kit.modules.size();
  view.outputRate = kit.mixer != nullptr ? kit.mixer->OutputRate() : 0;
  return view;
}

}  // namespace soundkittest
