#pragma once
#include <cstdint>

namespace MorvaGames::Core::UINavigator {

// The answer of an alert or of the buy-packs dialog.
enum class CallbackStatus : int32_t { None = 0, Positive = 1, Negative = 2, Neutral = 3 };

} // namespace MorvaGames::Core::UINavigator
