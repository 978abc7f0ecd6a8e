// SPDX-License-Identifier: GPL-2.0-or-later
// The loop's hooks into the floors below it, as the loop's start-up installs them.
#include "platform/core/core_loop_hooks.h"

#include <cstdio>
#include <cstdlib>

namespace loophooks {
namespace {

Hooks installed{};
bool started = false;

}  // namespace

void RequireStart(const char* asker) {
  if (started) return;
  std::fprintf(stderr, "ombrix: %s before the platform's start-up: StartPlatform() must run first\n", asker);
  std::abort();
}

const Hooks& Loop() {
  RequireStart("a loop hook asked");
  return installed;
}

void Install(const Hooks& hooks) {
  installed = hooks;
  started = true;
}

}  // namespace loophooks
