// SPDX-License-Identifier: GPL-2.0-or-later
// Which of the core's back ends is in.
#include "platform/core/core_host.h"

#include "platform/core/core_back_end.h"

namespace host {
namespace {
constinit BackEndSlot<BackEnd> installed{&kReal, &kHeadless};
}

const BackEnd& Installed() { return *installed; }

void UseHeadless(bool headless) { installed.UseHeadless(headless); }

}  // namespace host
