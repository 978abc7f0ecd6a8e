// SPDX-License-Identifier: GPL-2.0-or-later
// The sound device's Windows part: Windows' sound services print nothing on a terminal.
#include "platform/sound/sound_kit_internal.h"

namespace kit::internal {

void QuietSoundLibrary() {}

}  // namespace kit::internal
