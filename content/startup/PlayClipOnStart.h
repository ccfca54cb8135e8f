#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"

#include <memory>

namespace Content {

// Plays one clip on a player when it starts (the animated splash's emblem).
class PlayClipOnStart : public Eng::Behaviour {
public:
    Eng::Ref<Eng::AnimationPlayer> player;
    std::shared_ptr<Eng::AnimationClip> clip;

protected:
    void Start() override;
};

} // namespace Content
