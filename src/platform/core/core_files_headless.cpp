// SPDX-License-Identifier: GPL-2.0-or-later
// The file places' test switch: the host setting a test gives in place of the working directory.
#include "platform/core/core_files_headless.h"

#include <optional>

#include "platform/core/core_files_internal.h"

namespace {
std::optional<HostSetting> testSetting;
}

namespace files::internal {

const HostSetting* TestSetting() { return testSetting ? &*testSetting : nullptr; }

void ResetTestSetting() { testSetting.reset(); }

}  // namespace files::internal

namespace filestest {

void UseHostSetting(const HostSetting& setting) {
  testSetting = setting;
  files::internal::ForgetPlaces();
}

}  // namespace filestest
