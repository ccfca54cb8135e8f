/*
 * Keeps a health count and triggers death from it. Waking, damage and healing all go through
 * AddHealth, which caps the sum at maxHealth and then tests for death; the callers differ in their
 * checks before it and the graphic they run after it.
 */
#include "src/battle/entity_system/LifeEntityController.h"

#include <limits>

namespace MorvaGames::EntityLife {

namespace {
int32_t Saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
} // namespace

// Adds to the editor value: with maxHealth 100, a value of -30 wakes at 70, and 20 is capped at
// 100.
void LifeEntityController::Awake() { AddHealth(maxHealth, Clamped::StillDies); }

void LifeEntityController::AddHealth(int64_t delta, Clamped clamped) {
    _currentHealth = Saturate(static_cast<int64_t>(_currentHealth) + delta);
    if (_currentHealth > maxHealth) {
        _currentHealth = maxHealth;
        if (clamped == Clamped::Lives) return;
    }
    if (_currentHealth <= 0) OnDied();
}

void LifeEntityController::OnDamage(int32_t damage) {
    if (_currentHealth <= 0) return; // the dead take no damage and die only once
    // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
    AddHealth(-static_cast<int64_t>(damage), Clamped::Lives);
    OnDamageGraphic(); // after OnDied when the hit was fatal
}

void LifeEntityController::OnHealth(int32_t health) {
    AddHealth(health, Clamped::StillDies);
    OnHealthGraphic();
}

void LifeEntityController::SetHealth(int32_t health) { AddHealth(health, Clamped::StillDies); }

void LifeEntityController::OnDied() {
    OnDiedAction.Invoke();
    OnDiedGraphic();
}

} // namespace MorvaGames::EntityLife
