// SPDX-License-Identifier: GPL-2.0-or-later
// Writing a whole file of bytes, for the writers and the data generator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes `bytes` to `path` (replacing it); false when the file cannot be written whole.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
