// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own folder in the player's folders on Linux and in the browser: lower case, as the
// XDG folders of other programs are.
#include "platform/core/core_files_internal.h"

const char* files::internal::OwnFolderName() { return "ombrix"; }
