// SPDX-License-Identifier: GPL-2.0-or-later
// The headless display: its back end and its test switches, cleared on every install and removal of
// the test back end.
#include "platform/display/display_headless.h"

#include "platform/display/display_internal.h"
#include "platform/core/core_test_mode.h"

namespace {

// Tests write their switches into one shared record, and the callbacks in kHeadless read it when
// the display calls them, so a switch acts from the next matching call on. A refusal holds until
// the record is reset, while a lock failure is used up by the first lock it hits. The current
// device is a bare pointer kept beside the record and cleared with it.
struct Switches {
  bool refuse32 = false;
  bool refuseAll = false;
  int failCreationAt = 0;
  int creations = 0;
  int reportedDepth = 0;
  bool failCreate = false;
  const IDirectDrawSurface* failLockOf = nullptr;
  bool acceptInvisible = false;
};
Switches data;
IDirectDraw* currentDevice = nullptr;

}  // namespace

void display::internal::ResetSwitches() {
  data = Switches{};
  currentDevice = nullptr;  // a device a test leaked stays alive but is no longer "current"
  display::internal::NoteGameSize(0, 0);
}

namespace displaytest {

void Refuse32Bits() {
  data.refuse32 = true;
}
void RefuseAllDepths() { data.refuseAll = true; }
void FailSurfaceCreation(int n) { data.failCreationAt = n; }
int SurfaceCreations() { return data.creations; }
void ReportDepth(int bitsPerPixel) { data.reportedDepth = bitsPerPixel; }
void FailDirectDrawCreate() { data.failCreate = true; }
void FailNextLock(IDirectDrawSurface* surface) { data.failLockOf = surface; }
void AcceptInvisibleVideo(bool accept) { data.acceptInvisible = accept; }
IDirectDraw* Device() { return currentDevice; }
IDirectDrawSurface* Primary() { return currentDevice ? currentDevice->Primary() : nullptr; }

}  // namespace displaytest

namespace {

bool Start(const IDirectDraw*) { return !data.failCreate; }

void Nothing() {}

int SetMode(int, int, int depth, bool*) {
  // Refusal goes by the depth asked for, before any reported depth: with Refuse32Bits and
  // ReportDepth(32), a request for 24 still succeeds and returns 32.
  if (data.refuseAll || (depth == 32 && data.refuse32)) return 0;
  const bool reported = data.reportedDepth == 24 || data.reportedDepth == 32;
  return reported ? data.reportedDepth : depth;
}

bool SurfaceMayBeMade() {
  // Counted before the comparison, so a failed attempt counts too and 0 matches no first call:
  // with failCreationAt 2, the second call fails and the third succeeds.
  ++data.creations;
  return data.creations != data.failCreationAt;
}

bool LockFails(const IDirectDrawSurface* surface) {
  if (surface != data.failLockOf) return false;
  data.failLockOf = nullptr;
  return true;
}

void SurfaceGone(const IDirectDrawSurface* surface) {
  // Otherwise a later surface allocated at the same address would inherit the failure.
  if (data.failLockOf == surface) data.failLockOf = nullptr;
}

}  // namespace

namespace display {

const BackEnd kHeadless{
    .start = Start,
    .stop = Nothing,
    .setMode = SetMode,
    .surfaceMayBeMade = SurfaceMayBeMade,
    .lockFails = LockFails,
    .surfaceGone = SurfaceGone,
};

}  // namespace display

namespace display::internal {

void SetCurrentDevice(IDirectDraw* device) {
  currentDevice = device;
}

IDirectDraw* CurrentDevice() { return currentDevice; }

bool InvisibleVideoAccepted() { return data.acceptInvisible; }

}  // namespace display::internal
