// SPDX-License-Identifier: GPL-2.0-or-later
// The sound device's part in the browser: the page's audio prints nothing on a terminal.
#include "platform/sound/sound_kit_internal.h"

namespace kit::internal {

void QuietSoundLibrary() {}

}  // namespace kit::internal
