// The sound kit's life cycle (start-up, init, background play, channels, close), its handles and
// its last error with the table of error texts.
#include "platform/sound/sound_kit.h"

#include "platform/sound/sound_kit_internal.h"
#include "platform/system/system_test_mode.h"

namespace kitinternal {
namespace {

using soundkittest::Op;

constexpr int kTestRate = soundkittest::kRenderRate;
constexpr int kMaxChannels = 32;

constexpr const char* kErrorTexts[kErrorCount] = {
    "OK",
    "Sound kit not running",
    "Sound kit already running",
    "File not found",
    "Invalid WAVE file",
    "Invalid module file",
    "No free channel",
    "Invalid handle",
    "Audio device could not be opened",
    "Out of memory",
    "Invalid argument",
    "Channels not open",
    "Channels already open",
    "No effect channels allocated",
    "Effect channels already allocated",
    "Background play not in that state",
    "Refused by test switch",
};

State state;
uint32_t lastHandle = 0;  // deliberately never reset: handles stay unique for the whole process

Mixer* CurrentMixer() { return state.mixer.get(); }

// Frees everything the kit holds and puts it back to "never started".
void TearDown() {
  CloseDevice();
  state = State{};
}

// The test back end's reset also takes the kit down, whatever a test left behind.
void ResetForTests() {
  TearDown();
  HoldDevice(false);
  ResetTestBackEnd();
}
const bool resetRegistered = (testmode::AddResetHook(ResetForTests), true);

}  // namespace

State& Kit() { return state; }

bool Fail(int error) {
  state.lastError = error;
  return false;
}

uint32_t NewHandle() { return ++lastHandle; }

void ReapFinished(std::vector<Mixer::Voice>& graveyard) {
  const size_t first = graveyard.size();
  state.mixer->Reap(graveyard);
  for (size_t i = first; i < graveyard.size(); ++i) state.playings.erase(graveyard[i].handle);
}

// The checks most operations begin with.
bool Ready(Op op) {
  BeforeOperation();
  if (Refused(op)) return Fail(kRefusedByTest);
  if (!state.running) return Fail(kNotRunning);
  return true;
}

}  // namespace kitinternal

using namespace kitinternal;

bool KitStartup() {
  BeforeOperation();
  if (Refused(Op::Startup)) return Fail(kRefusedByTest);
  if (state.started) return Fail(kAlreadyRunning);
  state.started = true;
  return true;
}

bool KitSetOption(KitOption option, uintptr_t) {
  BeforeOperation();
  if (Refused(option == KitOption::OutputWindow ? Op::WindowOption : Op::PrimaryBufferOption))
    return Fail(kRefusedByTest);
  if (!state.started) return Fail(kNotRunning);
  if (state.running) return Fail(kAlreadyRunning);
  return true;
}

bool KitInit() {
  BeforeOperation();
  if (Refused(Op::Init)) return Fail(kRefusedByTest);
  if (!state.started) return Fail(kNotRunning);
  if (state.running) return Fail(kAlreadyRunning);
  const int rate = testmode::Active() ? kTestRate : OpenDevice(CurrentMixer);
  if (rate == 0) return Fail(kDeviceFailed);
  state.mixer = std::make_unique<Mixer>(rate);
  state.running = true;
  return true;
}

bool KitStartBackgroundPlay(uint32_t) {
  if (!Ready(Op::StartBackgroundPlay)) return false;
  if (state.background) return Fail(kBackgroundState);
  state.background = true;
  PrimeClock();
  PauseDevice(false);
  return true;
}

bool KitOpenChannels(int channels) {
  if (!Ready(Op::OpenChannels)) return false;
  if (state.channels != 0) return Fail(kChannelsAlreadyOpen);
  if (channels < 1 || channels > kMaxChannels) return Fail(kInvalidArgument);
  state.channels = channels;
  return true;
}

bool KitAllocAutoEffectChannels(int channels) {
  if (!Ready(Op::AllocEffectChannels)) return false;
  if (state.channels == 0) return Fail(kChannelsNotOpen);
  if (state.effectChannels != 0) return Fail(kEffectChannelsAllocated);
  if (channels < 1 || channels > state.channels) return Fail(kInvalidArgument);
  state.effectChannels = channels;
  WithMixer([channels](Mixer& mixer) {
    mixer.SetEffectChannels(channels);
    return true;
  });
  return true;
}

bool KitFreeAutoEffectChannels() {
  if (!Ready(Op::FreeEffectChannels)) return false;
  if (state.effectChannels == 0) return Fail(kNoEffectChannels);
  state.effectChannels = 0;
  WithMixer([](Mixer& mixer) {
    mixer.SetEffectChannels(0);
    return true;
  });
  return true;
}

// Closing the channels silences everything that plays on them, music included.
bool KitCloseChannels() {
  if (!Ready(Op::CloseChannels)) return false;
  if (state.channels == 0) return Fail(kChannelsNotOpen);
  state.channels = 0;
  state.effectChannels = 0;
  WithMixer([](Mixer& mixer) {
    mixer.SetEffectChannels(0);
    mixer.StopAll();
    return true;
  });
  return true;
}

bool KitStopBackgroundPlay() {
  if (!Ready(Op::StopBackgroundPlay)) return false;
  if (!state.background) return Fail(kBackgroundState);
  PauseDevice(true);
  state.background = false;
  return true;
}

bool KitClose() {
  BeforeOperation();
  if (Refused(Op::Close)) return Fail(kRefusedByTest);
  if (!state.started) return Fail(kNotRunning);
  TearDown();
  return true;
}

int KitLastError() { return state.lastError; }

void KitHoldOutput(bool hold) {
  BeforeOperation();  // test mode: the mix catches up to this moment first
  HoldDevice(hold);
}

const char* KitErrorMessage(int errorCode) {
  if (errorCode < 0 || errorCode >= kErrorCount) return "Unknown error";
  return kErrorTexts[errorCode];
}
