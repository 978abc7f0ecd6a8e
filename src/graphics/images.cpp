// SPDX-License-Identifier: GPL-2.0-or-later
// The image loaders of the fixed surfaces and the full-screen images.
#include "common/log.h"
#include "graphics/draw.h"
#include "graphics/surface_ops.h"

namespace {

// What differs between the six loaders.
struct LoaderLines {
  // The surface that the loader's picture is decoded into, always with its top-left corner at (0,
  // 0).
  SurfaceId surface;
  // Logged before decoding starts, so a log that ends with this line shows which picture was being
  // loaded.
  const char* first;
  const char* failure;
  const char* success;
};

constexpr LoaderLines kFontLoader{kFont, "Loading font...", "Error loading pcx with font..", "Finished loading font.."};
constexpr LoaderLines kBlockLoader{kBlock, "Loading Block file...", "Error loading pcx with blocks..:",
                                   "Finished loading Block file.."};
constexpr LoaderLines kWeaponLoader{kWeapon, "Loading Weapons file...", "Error loading pcx with weapons...",
                                    "Finished loading Weapons file.."};
constexpr LoaderLines kCursorLoader{kCursor, "Loading cursor file...", "Error loading pcx file with cursor..",
                                    "Finished loading cursor file.."};
constexpr LoaderLines kNextPieceLoader{kNextPiece, "Loading NextPiece file...",
                                       "Error loading pcx file with nextpiece..", "Finished loading NextPiece file.."};
constexpr LoaderLines kStaticLoader{kStatic, "Loading Static file...", "Error loading pcx file with static..",
                                    "Finished loading Static file.."};

// Shared body of the six Load...Image methods, returning 1 on success and 0 on failure. The caller
// has to check the result if it matters: LevelParser, for one, ignores it and carries on.
int LoadImage(CDraw& draw, const LoaderLines& lines, const char* fileName) {
  // The text goes through "%s", so a percent sign in a table entry would be printed and not taken
  // as a format.
  LogPrintf("%s", lines.first);
  if (!surfaceops::DecodeInto(draw, lines.surface, fileName, 0, 0)) {
    LogPrintf("%s", lines.failure);
    return 0;
  }
  LogPrintf("%s", lines.success);
  return 1;
}

// Decodes into the secondary surface and copies all of it onto the screen.
int ShowFullScreen(CDraw& draw, const char* fileName, int x, int y, int transparent, const char* method) {
  // The secondary surface is working space shared with other screens. ShowLevel leaves the clean
  // level picture there, and a call to this function overwrites it.
  if (!surfaceops::DecodeInto(draw, kSecondary, fileName, x, y)) {
    // Shown turns a null name into "(null)", since passing a null pointer to "%s" is undefined.
    LogPrintf("Error loading pcx : %s from method %s", surfaceops::Shown(fileName), method);
    return 0;
  }
  // With transparent set to 1 the key is taken at (0, 0) of the secondary surface, not at the
  // picture's own corner (x, y).
  surfaceops::Copy(draw, kSecondary, kPrimary, nullptr, nullptr, transparent, 0, 0);
  return 1;
}

}  // namespace

int CDraw::LoadFontImage(const char* fileName) { return LoadImage(*this, kFontLoader, fileName); }
int CDraw::LoadBlockImage(const char* fileName) { return LoadImage(*this, kBlockLoader, fileName); }
int CDraw::LoadWeaponImage(const char* fileName) { return LoadImage(*this, kWeaponLoader, fileName); }
int CDraw::LoadCursorImage(const char* fileName) { return LoadImage(*this, kCursorLoader, fileName); }
int CDraw::LoadNextPieceImage(const char* fileName) { return LoadImage(*this, kNextPieceLoader, fileName); }
int CDraw::LoadStaticImage(const char* fileName) { return LoadImage(*this, kStaticLoader, fileName); }

int CDraw::ShowPcx(const char* fileName, int x, int y) { return ShowFullScreen(*this, fileName, x, y, 0, "ShowPcx"); }

int CDraw::ShowPcxTrans(const char* fileName, int x, int y) {
  return ShowFullScreen(*this, fileName, x, y, 1, "ShowPcxTrans");
}

// Nothing appears on the screen until a later copy from the back buffer to the primary surface.
int CDraw::LoadPcxToBackBuffer(const char* fileName) {
  if (!surfaceops::DecodeInto(*this, kBackBuffer, fileName, 0, 0)) {
    LogPrintf("Error loading pcx : %s from method LoadPcxToBackBuffer", surfaceops::Shown(fileName));
    return 0;
  }
  return 1;
}
