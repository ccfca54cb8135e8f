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

void LifeEntityController::Awake() { AddHealth(maxHealth); }

bool LifeEntityController::AddHealth(int64_t delta) {
    _currentHealth = Saturate(static_cast<int64_t>(_currentHealth) + delta);
    if (_currentHealth > maxHealth) {
        _currentHealth = maxHealth;
        return true;
    }
    if (_currentHealth <= 0) OnDied();
    return false;
}

void LifeEntityController::OnDamage(int32_t damage) {
    if (_currentHealth <= 0) return; // the dead take no damage and die only once
    AddHealth(-static_cast<int64_t>(damage));
    OnDamageGraphic(); // after OnDied when the hit was fatal
}

void LifeEntityController::OnHealth(int32_t health) {
    AddHealth(health);
    OnHealthGraphic();
}

void LifeEntityController::SetHealth(int32_t health) { AddHealth(health); }

void LifeEntityController::OnDied() {
    OnDiedAction.Invoke();
    OnDiedGraphic();
}

} // namespace MorvaGames::EntityLife
