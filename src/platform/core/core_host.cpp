// SPDX-License-Identifier: GPL-2.0-or-later
// Which of the core's back ends is in.
#include "platform/core/core_host.h"

namespace host {
namespace {
const BackEnd* installed = &kReal;
}

const BackEnd& Installed() { return *installed; }

void UseHeadless(bool headless) { installed = headless ? &kHeadless : &kReal; }

}  // namespace host
