// SPDX-License-Identifier: GPL-2.0-or-later
// The slot each part of the platform keeps its back end in: the real one until test mode swaps in
// the headless one (the loop's start-up signs every slot's switch up, loop/loop_start.h).
#pragma once

template <typename BackEnd>
class BackEndSlot {
 public:
  // `headless` may be null where test mode's back end is none at all (the rests never wait).
  constexpr BackEndSlot(const BackEnd* real, const BackEnd* headless) : real_(real), headless_(headless), in_(real) {}

  const BackEnd* operator->() const { return in_; }
  const BackEnd& operator*() const { return *in_; }
  const BackEnd* Get() const { return in_; }
  void UseHeadless(bool headless) { in_ = headless ? headless_ : real_; }

 private:
  const BackEnd* real_;
  const BackEnd* headless_;
  const BackEnd* in_;
};
