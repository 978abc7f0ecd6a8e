// SPDX-License-Identifier: GPL-2.0-or-later
// The blit functions: every copy between the graphics object's surfaces goes through one of them.
#pragma once
#include <cstdint>

#include "platform/display/display.h"

// Source, destination, bytes per pixel, source and destination rectangles (null: whole surface),
// transparent flag, and the source pixel whose value is the colour key. No result: failures are logged.
using BlitFunction = void (*)(IDirectDrawSurface* source, IDirectDrawSurface* destination, int32_t bytesPerPixel,
                              RECT* sourceRect, RECT* destinationRect, int32_t transparent, int32_t keyX,
                              int32_t keyY);

// Copies with the display's Blt.
void HardwareBlit(IDirectDrawSurface* source, IDirectDrawSurface* destination, int32_t bytesPerPixel,
                  RECT* sourceRect, RECT* destinationRect, int32_t transparent, int32_t keyX, int32_t keyY);
// Logs "Entered software blitter!", then copies on the CPU through locks with the same contract.
void SoftwareBlit(IDirectDrawSurface* source, IDirectDrawSurface* destination, int32_t bytesPerPixel,
                  RECT* sourceRect, RECT* destinationRect, int32_t transparent, int32_t keyX, int32_t keyY);
