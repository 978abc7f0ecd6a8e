// SPDX-License-Identifier: GPL-2.0-or-later
// The result type every COM-style stand-in answers with (the display, the mouse, the AVI service):
// 0 for success, each device's own failure codes beside its operations.
#pragma once
#include <cstdint>

using HRESULT = int32_t;
