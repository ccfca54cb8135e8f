#pragma once
// The currency counters of the menus (a coin and a star counter, each with its burst of flying
// icons) and the flying icon they send.
namespace Content {

inline constexpr const char* kCoinCounterKey = "prefab_player_currency_coin";
inline constexpr const char* kStarCounterKey = "prefab_player_currency_star";
inline constexpr const char* kFlyingCurrencyKey = "prefab_currency_flying_item";

// Registers the three templates (idempotent).
void RegisterCurrencyContent();

} // namespace Content
