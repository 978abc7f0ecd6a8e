// SPDX-License-Identifier: GPL-2.0-or-later
// What the headless back end and the systems' own parts ask the file places.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/core_files.h"

namespace files::internal {

// The places are found again on the next file name asked (core_files.cpp).
void ForgetPlaces();
// The setting a test gave (filestest::UseHostSetting, core_files_headless.cpp); null when none.
const HostSetting* TestSetting();
void ResetTestSetting();  // on every install and removal of test mode

// Paths are UTF-8 strings throughout the game; where the system's own calls take wide names (Windows)
// they are converted on the way, elsewhere the bytes pass as they are.
std::filesystem::path FsPath(const std::string& path);
std::string Utf8(const std::filesystem::path& path);
// The program's own folder in the player's folders, spelt as the system's own programs spell theirs.
const char* OwnFolderName();

// Linux: why a file of this stat mode is no regular file ("a FIFO, not a file"); empty for a regular one.
std::string WhyNotAFile(unsigned mode);

}  // namespace files::internal
