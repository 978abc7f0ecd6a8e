// SPDX-License-Identifier: GPL-2.0-or-later
// What the headless back end asks the file places.
#pragma once
#include "platform/core/core_files.h"

namespace files::internal {

// The setting a test gave (filestest::UseHostSetting); null when none.
const HostSetting* TestSetting();

}  // namespace files::internal
