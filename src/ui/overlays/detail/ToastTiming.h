#pragma once

namespace MorvaGames::Core::UINavigator::detail {

// A toast's stay in whole milliseconds, truncated (1.25 s is 1250 ms, 0.0005 s is 0 ms); no
// time for a negative or unreadable value.
inline int StayMilliseconds(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    if (seconds >= 2'000'000.0f) return 2'000'000'000;
    return static_cast<int>(seconds * 1000.0f);
}

} // namespace MorvaGames::Core::UINavigator::detail
