// SPDX-License-Identifier: GPL-2.0-or-later
// The sound device's Linux part: ALSA's own messages kept off the player's terminal. Without a sound
// card ALSA prints a line for every step of its configuration that fails ("Unknown PCM default"...).
#include <dlfcn.h>

#include "platform/sound/sound_kit_internal.h"

namespace kit::internal {
namespace {

constexpr const char* kAlsaLibrary = "libasound.so.2";  // the name SDL loads ALSA by

// ALSA's error handler, as its header declares it (the header is not needed: SDL loads the library
// at run time, and so do we).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// The handler lives in the library, which the process loads once: SDL's later load finds it set.
// The library stays open, so SDL's unloading it after a failed open cannot take the handler away.
void QuietSoundLibrary() {
  static bool quiet = false;
  if (quiet) return;
  quiet = true;
  void* alsa = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;  // no ALSA: SDL will not find it either
  auto setHandler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(DropAlsaMessage);
}

}  // namespace kit::internal
