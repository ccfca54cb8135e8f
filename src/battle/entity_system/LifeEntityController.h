#pragma once
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

#include <cstdint>

namespace MorvaGames::EntityLife {

// Health of a gun, an obstacle or a soldier; OnDamage is the only way damage is dealt.
// Health runs from maxHealth down; at 0 or below the entity is dead, dies once and takes no
// further damage.
class LifeEntityController : public Eng::Behaviour {
public:
    int32_t maxHealth = 0;
    Eng::Event<> OnDiedAction;

    bool IsAlive() const { return _currentHealth > 0; }
    int32_t CurrentHealth() const { return _currentHealth; }
    // The editor value of the current health, added to maxHealth when the component wakes.
    void SetEditorCurrentHealth(int32_t health) { _currentHealth = health; }

    void OnDamage(int32_t damage);
    // Both add health (clamped to maxHealth) without testing whether the entity is dead;
    // OnHealth then runs the heal graphic.
    void OnHealth(int32_t health);
    void SetHealth(int32_t health);

    // Raises OnDiedAction, then the death graphic.
    virtual void OnDied();
    virtual void OnDamageGraphic() = 0;
    virtual void OnHealthGraphic() = 0;
    virtual void OnDiedGraphic() = 0;

protected:
    void Awake() override;

private:
    // Whether health clamped to maxHealth is still tested for death: at wake and on a heal it
    // is (a maxHealth of 0 or below dies), after a negative damage it is not.
    enum class Clamped { StillDies, Lives };
    // Adds `delta` (saturating at the 32-bit limits), clamps to maxHealth and dies at or below
    // zero.
    void AddHealth(int64_t delta, Clamped clamped);

    int32_t _currentHealth = 0;
};

} // namespace MorvaGames::EntityLife
