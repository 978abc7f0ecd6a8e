// CDraw's display device, surface set and the per-surface clear, lock and unlock.
#include "graphics/draw.h"

CDraw::CDraw(int32_t) {}
CDraw::~CDraw() {}
bool CDraw::HasDevice() const { return device != nullptr; }
int CDraw::InitDisplay() { return 0; }
void CDraw::CheckPrimarySurfaceData() {}
void CDraw::ClearSurface(IDirectDrawSurface*) {}
int CDraw::LockSurface(SurfaceId) { return 0; }
void CDraw::UnlockSurface(SurfaceId) {}
int32_t& CDraw::Pitch(SurfaceId id) { return pitches[id]; }
int CDraw::LockPrimary() { return LockSurface(kPrimary); }
void CDraw::UnlockPrimary() { UnlockSurface(kPrimary); }
int CDraw::LockBackBuffer() { return LockSurface(kBackBuffer); }
void CDraw::UnlockBackBuffer() { UnlockSurface(kBackBuffer); }
int CDraw::LockSecondary() { return LockSurface(kSecondary); }
void CDraw::UnlockSecondary() { UnlockSurface(kSecondary); }
int CDraw::LockFont() { return LockSurface(kFont); }
void CDraw::UnlockFont() { UnlockSurface(kFont); }
int CDraw::LockCursor() { return LockSurface(kCursor); }
void CDraw::UnlockCursor() { UnlockSurface(kCursor); }
int CDraw::LockNextPiece() { return LockSurface(kNextPiece); }
void CDraw::UnlockNextPiece() { UnlockSurface(kNextPiece); }
int CDraw::LockStatic() { return LockSurface(kStatic); }
void CDraw::UnlockStatic() { UnlockSurface(kStatic); }
int CDraw::LockBlocks() { return LockSurface(kBlock); }
void CDraw::UnlockBlocks() { UnlockSurface(kBlock); }
int CDraw::LockWeapons() { return LockSurface(kWeapon); }
void CDraw::UnlockWeapons() { UnlockSurface(kWeapon); }
