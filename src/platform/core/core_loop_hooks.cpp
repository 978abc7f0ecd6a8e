// SPDX-License-Identifier: GPL-2.0-or-later
// The loop's hooks into the floors below it: do-nothings until the loop installs its own.
#include "platform/core/core_loop_hooks.h"

namespace loophooks {
namespace {

void Nothing() {}
void NothingFor(int) {}
bool No(int) { return false; }
bool NotPaused() { return false; }
void NothingOnQueue(bool) {}
void NoKey(int, bool) {}

// Constant-initialised, so a hook asked before the loop's start-up runs finds a do-nothing.
Hooks installed{Nothing, NothingFor, No, No, NothingOnQueue, Nothing, Nothing, NotPaused, NoKey, Nothing};

}  // namespace

const Hooks& Loop() { return installed; }

void Install(const Hooks& hooks) { installed = hooks; }

}  // namespace loophooks
