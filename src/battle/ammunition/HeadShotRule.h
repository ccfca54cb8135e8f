#pragma once
// The gunners' exact-shot rule: with n = 1 / ratioHeadShot (32-bit division) rounded to the
// nearest whole number, halves to the even neighbour, a shot is exact when the shot counter is
// a multiple of n. A ratio of 0 and an n of 0 (a ratio above 2) make every shot inexact, and
// so does a ratio whose n is not a finite number or lies beyond the 32-bit range (such as a
// ratio that is not a number or too small to invert): no counter is then a multiple of it.
#include <cstdint>
#include <optional>

namespace MorvaGames::Velk43::Ammunition {

// n for `ratioHeadShot`, or nothing when no shot is ever exact.
std::optional<int32_t> HeadShotPeriod(float ratioHeadShot);

// Whether shot number `shotCounter` (counted from 1) is exact.
bool IsExactShot(int32_t shotCounter, float ratioHeadShot);

} // namespace MorvaGames::Velk43::Ammunition
