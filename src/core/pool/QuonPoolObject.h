#pragma once
#include "engine/core/Component.h"

#include <cstdint>

namespace MorvaGames::QuonPool {

// Marks a scene object as a pooled copy. The copy is free from the moment it stops being
// active until QuonPoolManager takes it again; destroying it removes it from its pool.
class QuonPoolObject : public Eng::Behaviour {
public:
    int32_t templateId = 0; // instance id of the template this object was copied from
    bool isOnPool = false;  // true while the object is free for taking

    // Frees the object and deactivates it.
    void ReturnToPool();

protected:
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace MorvaGames::QuonPool
