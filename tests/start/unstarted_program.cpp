// SPDX-License-Identifier: GPL-2.0-or-later
// A program that forgets to start the platform: asked for a key's state, or putting test mode in,
// it must stop with the start-up's message instead of playing on with no loop behind it.
#include <cstdio>
#include <cstring>

#include "platform/core/core_test_mode.h"
#include "platform/input/input_keys.h"

int main(int argc, char** argv) {
  const char* ask = argc > 1 ? argv[1] : "";
  if (std::strcmp(ask, "key") == 0) GetAsyncKeyState(VK_SPACE);
  if (std::strcmp(ask, "testmode") == 0) testmode::Install();
  std::printf("went on without the platform's start-up\n");
  return 0;
}
