// SPDX-License-Identifier: GPL-2.0-or-later
// The fatal error box.
#pragma once

// Hides the main window if there is one, then shows ErrorText in a modal box with the stop icon
// and one OK button. Writes nothing to the log.
void ShowErrorBox();
