// SPDX-License-Identifier: GPL-2.0-or-later
// CDraw, the program's one graphics object: the display device, its nine surfaces, the blit function,
// the level's screen layout and the current video.
#pragma once
#include <cstdint>

#include "graphics/blit.h"
#include "platform/display/display.h"
#include "resources/level.h"

class CAviSurface;
class TokenReader;

// The nine surfaces, in the order the object keeps them.
enum SurfaceId : int {
  kPrimary = 0,
  kBackBuffer,
  kSecondary,
  kFont,
  kNextPiece,
  kStatic,
  kBlock,
  kWeapon,
  kCursor,
  kSurfaceCount
};

// Fixed surface sizes (the back buffer and the secondary surface follow xres by yres).
constexpr int kNextPieceSurfaceW = 256, kNextPieceSurfaceH = 116;
constexpr int kBlockSurfaceW = 112, kBlockSurfaceH = 400;
constexpr int kWeaponSurfaceW = 135, kWeaponSurfaceH = 70;
constexpr int kStaticSurfaceW = 640, kStaticSurfaceH = 360;
constexpr int kFontSurfaceW = 162, kFontSurfaceH = 82;
constexpr int kCursorSize = 17;

// Game screen geometry.
constexpr int kTilePitch = 22;          // block and weapon tiles: (22k + 1, 22m + 1)
constexpr int kPlayfieldWidth = 210;    // 10 cells
constexpr int kPlayfieldHeight = 441;   // 21 cells
constexpr int kActionCamW = 128, kActionCamH = 120;
// Static surface frames: 127 by 120 on a 128-pixel pitch; the overlay frames five to a row.
constexpr int kCamFrameW = 127, kCamFramePitch = 128;
constexpr int kOverlayPerRow = 5;
constexpr int kNextPieceTileW = 64, kNextPieceTileH = 58;
constexpr int kDigitW = 15, kDigitH = 19;
constexpr int kVideoStepMs = 50;        // at most one video frame every 50 ms

// The level's screen layout (positions, theme, font row, picture names) is its LevelLayout part,
// which level descriptions are read into.
class CDraw : public LevelLayout {
 public:
  explicit CDraw(int32_t blitterSetting);
  ~CDraw();
  CDraw(const CDraw&) = delete;
  CDraw& operator=(const CDraw&) = delete;

  // Display device and surfaces.
  bool HasDevice() const;
  int InitDisplay();
  void CheckPrimarySurfaceData();
  void ClearSurface(IDirectDrawSurface* surface);
  int LockPrimary();
  void UnlockPrimary();
  int LockBackBuffer();
  void UnlockBackBuffer();
  int LockSecondary();
  void UnlockSecondary();
  int LockFont();
  void UnlockFont();
  int LockCursor();
  void UnlockCursor();
  int LockNextPiece();
  void UnlockNextPiece();
  int LockStatic();
  void UnlockStatic();
  int LockBlocks();
  void UnlockBlocks();
  int LockWeapons();
  void UnlockWeapons();
  // The one mechanism behind the nine wrappers.
  int LockSurface(SurfaceId id);
  void UnlockSurface(SurfaceId id);

  // Image loading and full-screen images.
  int LoadFontImage(const char* fileName);
  int LoadBlockImage(const char* fileName);
  int LoadWeaponImage(const char* fileName);
  int LoadCursorImage(const char* fileName);
  int LoadNextPieceImage(const char* fileName);
  int LoadStaticImage(const char* fileName);
  int ShowPcx(const char* fileName, int x, int y);
  int ShowPcxTrans(const char* fileName, int x, int y);
  int LoadPcxToBackBuffer(const char* fileName);

  // Menu screen and mouse cursor.
  int ShowInitialMeny();
  void DrawMenuItem(int item, int highlighted);
  void DrawMenuOption(int value);
  void DrawCursor(int x, int y);
  void EraseCursor(int x, int y);

  // The back buffer's rectangles put on the screen (defined here in graphics).
  void PresentRect(int x, int y, int width, int height);
  void PresentFieldRect(int x, int y, int width, int height);

  // Game screen (defined in src/game).
  void DrawPlayfield();
  void DrawBlock(int x, int y, int colour, int value);
  void EraseBlock(int x, int y);
  void DrawPiece(int piece, int rotation, int colour, int x, int y);
  void ErasePiece(int piece, int rotation, int x, int y);
  void DrawNextPiece(int piece);
  void DrawScore(int value);
  void DrawLevel(int value);
  void DrawRows(int value);
  void DrawStatic();
  void DrawCamOverlayOnStatic(int frame);
  void DrawAlertFrame(int frame);
  void ShowGameOver();
  // The level's screen put up from the pictures LevelParser named.
  int ShowLevel();

  // Level description files: the layout and picture names read into this object (defined here in
  // graphics).
  void LevelParser(const char* fileName);

  // Video playback (defined in src/video).
  int CreateAviSurface(const char* fileName, int loop);
  void ReleaseAviSurface();
  void StepVideoInActionCam();
  int StepVideoOnScreen();
  void DrawCamOverlayOnVideo(int frame);

  // Fields, in their declared order, after the layout fields of LevelLayout.
  CAviSurface* avi = nullptr;
  uint32_t lastVideoFrameTime = 0;
  IDirectDraw* device = nullptr;
  DDSURFACEDESC surfaceDesc{};
  IDirectDrawSurface* surfaces[kSurfaceCount] = {};
  uint8_t* pixels[kSurfaceCount] = {};
  // Pitches in the object's own order: secondary first, then primary, back buffer, font, ...
  int32_t pitches[kSurfaceCount] = {};
  int32_t bitsPerPixel = 0;
  int32_t bytesPerPixel = 0;
  TokenReader* levelParser = nullptr;
  BlitFunction blit = nullptr;

  // The pitch of a surface from its latest lock (maps into the pitches order above).
  int32_t& Pitch(SurfaceId id);
  IDirectDrawSurface* Surface(SurfaceId id) const { return surfaces[id]; }
};
