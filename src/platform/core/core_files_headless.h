// SPDX-License-Identifier: GPL-2.0-or-later
// The file places' test switch: test mode finds every file in the working directory and reads no
// environment; this switch makes it find them as the real program would from a given setting.
#pragma once
#include "platform/core/core_files.h"

namespace filestest {

// Until the test back end is removed or installed again, HostPath uses FindHostPlaces(setting).
void UseHostSetting(const HostSetting& setting);

}  // namespace filestest
