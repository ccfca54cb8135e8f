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
//
// The registry an entity was enabled with is told of its disable and of its destroy request, so
// its walks need not look at the entity to know that it is still alive and active.
class EntityBehaviour : public Eng::Behaviour {
public:
    // The registry asset; every entity of a scene points at the same one (content sets it).
    std::shared_ptr<EntityDataSO> entityDataSO;

    // Per-frame work.
    virtual void OnUpdate() = 0;
    // Fixed-step work; nothing by default.
    virtual void OnFixedUpdate() { NoWork(kNoFixedWork); }
    // After-frame work; nothing by default.
    virtual void OnLateUpdate() { NoWork(kNoLateWork); }

protected:
    // Registers with the registry.
    void OnEnable() override;
    // Leaves the registry.
    void OnDisable() override;
    // Tells the registry at once: its walks call nothing of a destroyed entity.
    void OnDestroyRequested() override;

private:
    friend class EntityDataSO;
    static constexpr uint8_t kNoFixedWork = 1;
    static constexpr uint8_t kNoLateWork = 2;
    void NoWork(uint8_t bit) {
        _noWork |= bit;
        s_noWorkCalls |= bit;
    }
    // The no-work bits of the default hooks run since the registry last cleared it (it clears
    // it around each call, so it learns the answer without reading the entity).
    static inline uint8_t s_noWorkCalls = 0;
    uint8_t _noWork = 0; // the walks whose hook this type leaves at the default (learnt on the first call)
    // The registry OnEnable last registered with (a copy carries it harmlessly: the registry
    // looks entities up by identity).
    std::shared_ptr<EntityDataSO> _enabledWith;
};

} // namespace MorvaGames::EntitySystem
