// SPDX-License-Identifier: GPL-2.0-or-later
// How exact `Delay` is: Delay(200) and Delay(10) against the monotonic clock, on the real back end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "common/wait.h"
#include "compare.h"

namespace {

using Clock = std::chrono::steady_clock;

OMBRIX_COMPARISON({"delay_accuracy", "1 ms (the worst error)", bench::Goal::kCostAtMost, 1.0, 1e-3});

// Each iteration: five Delay(200) and thirty Delay(10), started at unrelated moments; the
// iteration's time is the worst difference between a delay's length and the length asked for.
void DelayAccuracy(benchmark::State& state) {
  constexpr uint32_t kLengths[] = {200, 10, 10, 10, 10, 10, 10};
  uint32_t phase = 1;
  for (auto _ : state) {
    double worst = 0;
    for (int round = 0; round < 5; ++round) {
      for (uint32_t length : kLengths) {
        phase = phase * 1103515245u + 12345u;
        const Clock::time_point idle = Clock::now() + std::chrono::microseconds((phase >> 16) % 1000);
        while (Clock::now() < idle) {
        }
        const Clock::time_point start = Clock::now();
        Delay(length);
        const double lasted = std::chrono::duration<double>(Clock::now() - start).count();
        worst = std::max(worst, std::fabs(lasted - length * 1e-3));
      }
    }
    state.SetIterationTime(worst);
  }
}

}  // namespace

BENCHMARK(DelayAccuracy)->Name("delay_accuracy/ours")->UseManualTime()->Iterations(1)->Repetitions(5);
