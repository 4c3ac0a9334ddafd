#pragma once
// A scheduler whose time moves only when the test says so.
//
//   FakeScheduler clock;
//   clock.every(60ms, tick);
//   clock.advance(180ms);            // tick ran at 60, 120 and 180 ms
//
// The screenshot tool moves its pages' time by hand with the same scheduler.

#include "time/ManualScheduler.h"

namespace luxa::test {

using FakeScheduler = ManualScheduler;

}  // namespace luxa::test
