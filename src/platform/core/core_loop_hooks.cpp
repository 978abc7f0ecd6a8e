// SPDX-License-Identifier: GPL-2.0-or-later
// The loop's hooks into the floors below it: do-nothings until the loop installs its own.
#include "platform/core/core_loop_hooks.h"

// The loop's start-up that fills the hooks in (loop/loop_start.cpp): named here, and kept, so that
// every program that links the hooks links the start-up too, however it is linked.
extern "C" const bool ombrix_loop_started;
[[gnu::used]] const bool* const kLoopStart = &ombrix_loop_started;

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
