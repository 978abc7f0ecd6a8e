// The sound failure's second log line and the release of a sample slot.
#include "sound/sound_helpers.h"

#include "common/log.h"
#include "sound/sample_slots.h"

void LogKitError() { LogPrintf("MIDAS reports error as : %s", KitErrorMessage(KitLastError())); }

void ReleaseSampleSlot(int slot) {
  if (slot < 0 || slot >= kSampleSlots) return;
  SampleSlot& target = SampleSlots[slot];
  if (target.sample == 0) return;
  KitFreeSample(target.sample);
  target.sample = 0;
}
