// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows icon file: the generated PNG pictures of the icon, one per size, in one .ico.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The .ico bytes holding each PNG as it is (Windows reads PNG icons since Vista); empty when a PNG
// is not a PNG or is wider or higher than 256, the largest an icon directory can say.
std::vector<uint8_t> IcoOfPngs(const std::vector<std::vector<uint8_t>>& pngs);
