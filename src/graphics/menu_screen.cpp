// SPDX-License-Identifier: GPL-2.0-or-later
// The menu screen, built from the title picture and the menu strip, and the mouse cursor over it.
#include "common/log.h"
#include "graphics/draw.h"
#include "graphics/surface_ops.h"

namespace {

constexpr int kItemCount = 5;
constexpr int kItemScreenX = 252, kItemScreenY = 225, kItemSpacing = 45;
constexpr int kItemW = 263, kItemH = 35;       // one item of the strip; also the column width
constexpr int kRedrawnItemW = 136;              // the part of an item that DrawMenuItem changes
constexpr int kStripKeyX = 263, kStripKeyY = 0; // the strip's transparent colour
constexpr int kOptionScreenX = 388, kOptionScreenY = 270;
constexpr int kOptionStripY = 175, kOptionW = 85;

void CopyFromStrip(CDraw& draw, RECT strip, RECT screen, SurfaceId to) {
  surfaceops::Copy(draw, kSecondary, to, &strip, &screen, 1, kStripKeyX, kStripKeyY);
}

}  // namespace

int CDraw::ShowInitialMeny() {
  if (!surfaceops::DecodeInto(*this, kBackBuffer, "title.pcx", 0, 0)) {
    LogPrintf("Error loading pcx : title.pcx from method ShowInitialMeny");
    return 0;
  }
  if (!surfaceops::DecodeInto(*this, kSecondary, "menu02.pcx", 0, 0)) {
    LogPrintf("Error loading pcx : menu02.pcx from method ShowInitialMeny");
    return 0;
  }
  for (int item = 0; item < kItemCount; ++item) {
    CopyFromStrip(*this, surfaceops::RectAt(0, kItemH * item, kItemW, kItemH),
                  surfaceops::RectAt(kItemScreenX, kItemScreenY + kItemSpacing * item, kItemW, kItemH), kBackBuffer);
  }
  surfaceops::Copy(*this, kBackBuffer, kPrimary, nullptr, nullptr);
  return 1;
}

void CDraw::DrawMenuItem(int item, int highlighted) {
  const RECT strip = surfaceops::RectAt(kItemW * highlighted, kItemH * item, kRedrawnItemW, kItemH);
  const RECT screen = surfaceops::RectAt(kItemScreenX, kItemScreenY + kItemSpacing * item, kRedrawnItemW, kItemH);
  CopyFromStrip(*this, strip, screen, kPrimary);
  CopyFromStrip(*this, strip, screen, kBackBuffer);
}

void CDraw::DrawMenuOption(int value) {
  const RECT strip = surfaceops::RectAt(kItemW * (surfaceops::Coord{1} - value), kOptionStripY, kOptionW, kItemH);
  const RECT screen = surfaceops::RectAt(kOptionScreenX, kOptionScreenY, kOptionW, kItemH);
  CopyFromStrip(*this, strip, screen, kBackBuffer);
  CopyFromStrip(*this, strip, screen, kPrimary);
}

void CDraw::DrawCursor(int x, int y) {
  RECT screen = surfaceops::RectAt(x, y, kCursorSize, kCursorSize);
  surfaceops::Copy(*this, kCursor, kPrimary, nullptr, &screen, 1, 0, 0);
}

// The back buffer holds the screen without the cursor, so it is the cursor's save-under.
void CDraw::EraseCursor(int x, int y) {
  RECT screen = surfaceops::RectAt(x, y, kCursorSize, kCursorSize);
  surfaceops::Copy(*this, kBackBuffer, kPrimary, &screen, &screen);
}
