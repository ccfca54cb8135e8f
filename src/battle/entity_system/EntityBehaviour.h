#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace MorvaGames::EntitySystem {

class EntityDataSO;

// Base of every battle object that the scene's update loop drives. While it is enabled it sits in
// its registry (`entityDataSO`), which calls OnUpdate every frame, OnFixedUpdate every fixed step
// and OnLateUpdate after each frame's updates (see EntityDataSO for the walk).
//
// A subclass that overrides OnEnable or OnDisable calls the base, or the entity drops out of (or
// never joins) the loop. A subclass that overrides OnFixedUpdate or OnLateUpdate does not call the
// base: the base tells the registry that the entity has no work of that kind, and the registry's
// walks of that kind pass the entity by from then on.
class EntityBehaviour : public Eng::Behaviour {
public:
    // The registry asset; every entity of a scene points at the same one (content sets it).
    std::shared_ptr<EntityDataSO> entityDataSO;

    // Per-frame work.
    virtual void OnUpdate() = 0;
    // Fixed-step work; nothing by default.
    virtual void OnFixedUpdate() { _noWork |= kNoFixedWork; }
    // After-frame work; nothing by default.
    virtual void OnLateUpdate() { _noWork |= kNoLateWork; }

protected:
    // Registers with the registry.
    void OnEnable() override;
    // Leaves the registry.
    void OnDisable() override;

private:
    friend class EntityDataSO;
    static constexpr uint8_t kNoFixedWork = 1;
    static constexpr uint8_t kNoLateWork = 2;
    uint8_t _noWork = 0; // the walks whose hook this type leaves at the default (learnt on the first call)
};

} // namespace MorvaGames::EntitySystem
