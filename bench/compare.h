// SPDX-License-Identifier: GPL-2.0-or-later
// Comparison rows for `make bench`: our code and its peer (or a fixed limit) on the same work.
// A row named N is measured by the benchmarks "N/ours" and, unless it has a fixed limit, "N/peer";
// both must do the same work per iteration. The report prints one line per row.
#pragma once
#include <string>
#include <vector>

namespace bench {

enum class Goal {
  kSpeedAtLeast,  // ratio = peer time / our time (how many times faster we are), must be >= target
  kCostAtMost,    // ratio = our time / peer time (what we cost against the peer), must be <= target
};

struct Comparison {
  std::string name;         // the row's name, and the prefix of its two benchmarks
  std::string peer;         // what we are held against, for the table: "memcpy", "SDL_BlitSurface", ...
  Goal goal = Goal::kSpeedAtLeast;
  double target = 1.0;
  double limitSeconds = 0;  // > 0: a fixed time per iteration (realtime, a budget) instead of "N/peer"
};

// Adds a row; returns a value only so that rows can be declared at namespace scope.
int Declare(Comparison row);
const std::vector<Comparison>& Declared();

// A line of text for the report, below the tables (figures that are neither a time nor a row). The
// text before its first colon names it: a later note of that name replaces the earlier one.
void Note(const std::string& text);
const std::vector<std::string>& Notes();

}  // namespace bench

#define OMBRIX_BENCH_CAT2(a, b) a##b
#define OMBRIX_BENCH_CAT(a, b) OMBRIX_BENCH_CAT2(a, b)
// OMBRIX_COMPARISON({"plain_copy_640x480_32", "memcpy", bench::Goal::kSpeedAtLeast, 0.9});
#define OMBRIX_COMPARISON(...) \
  [[maybe_unused]] static const int OMBRIX_BENCH_CAT(ombrix_comparison_, __LINE__) = ::bench::Declare(__VA_ARGS__)
