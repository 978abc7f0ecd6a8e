// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse's headless back end: the failure switches of setting it up and reading it.
#include "platform/input/input_mouse_internal.h"

namespace mouse::internal {

const BackEnd kHeadless{.fails = Failing};

}  // namespace mouse::internal
