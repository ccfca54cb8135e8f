#pragma once
// The currency counters of the menus (a coin and a star counter, each with its burst of flying
// icons) and the flying icon they send.
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"

namespace Content {

inline constexpr const char* kCoinCounterKey = "prefab_player_currency_coin";
inline constexpr const char* kStarCounterKey = "prefab_player_currency_star";
inline constexpr const char* kFlyingCurrencyKey = "prefab_currency_flying_item";

// Registers the three templates (idempotent).
void RegisterCurrencyContent();

// Where the menus keep their counters: the top-right corner of a 1920 x 1080 screen.
inline constexpr Eng::Vec2 kCountersTopRight{936, 516};

// Copies the coin and the star counter under `parent` (a menu screen's template), side by side
// with the star counter's right edge at `topRight`; the first currency is coins.
void AddCurrencyCounters(Eng::Transform& parent, Eng::Vec2 topRight);

} // namespace Content
