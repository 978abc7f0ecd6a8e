// SPDX-License-Identifier: GPL-2.0-or-later
// Test switches of the mouse stand-in: a script of movements, wheel turns and button presses at
// virtual times, and a way to make each step of setting the mouse up (or a read) fail.
#pragma once
#include <cstdint>
#include <vector>

namespace mousetest {

struct MouseEvent {
  uint32_t time;
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t wheel = 0;
  int button = -1;     // 0..3 to change a button, -1 for none
  bool down = false;
};
void SetMouseScript(std::vector<MouseEvent> events);

// The mouse has no wheel: its wheel movement reads 0 whatever the script turns.
void RemoveWheel();

enum class Step { CreateInput, CreateDevice, CooperativeLevel, DataFormat, Acquire, Read };
void FailStep(Step step);

}  // namespace mousetest
