// SPDX-License-Identifier: GPL-2.0-or-later
// Setting a kept file aside under a name no older copy has, on every system.
#include "platform/core/core_kept_files.h"

namespace {

constexpr const char* kAsideSuffix = ".bad";
constexpr int kMostAsideCopies = 1000;  // beyond that the folder is someone's trap, not the player's

}  // namespace

int SetAsideKeptFile(const std::string& path, std::string* aside, std::string* reason) {
  for (int copy = 0; copy < kMostAsideCopies; ++copy) {
    const std::string name = path + kAsideSuffix + (copy == 0 ? std::string() : "." + std::to_string(copy));
    bool taken = false;
    if (keptfiles::internal::RenameIfFree(path, name, &taken, reason)) {
      *aside = name;
      return 1;
    }
    if (!taken) return 0;
  }
  *reason = "every name for a copy set aside is taken";
  return 0;
}
