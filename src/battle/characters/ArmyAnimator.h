#pragma once
#include "src/battle/characters/ArmyStateController.h"

#include "engine/anim/AnimationPlayer.h"

#include <map>
#include <utility>
#include <vector>

namespace MorvaGames::Ingame::GameCharacter {

// The clip of a posture.
struct BaseClip {
    ArmyState baseState = ArmyState::Idle;
    Eng::Ref<Eng::AnimationClip> clip;
};

// The clips of an action, standing and sitting.
struct ActionVariants {
    ArmyState state = ArmyState::None;
    Eng::Ref<Eng::AnimationClip> clipWhenIdle;
    Eng::Ref<Eng::AnimationClip> clipWhenSit;
};

// Switches the body's clip with the soldier's state: a posture plays its own clip, an action the
// variant for the current posture. Every switch cross-fades over `fade` seconds; a missing clip
// is a warning and the state still changes.
class ArmyAnimator : public Eng::Behaviour {
public:
    Eng::Ref<Eng::AnimationPlayer> animator; // the body's clip player
    Eng::Ref<ArmyStateController> stateController; // whose changes it follows
    std::vector<BaseClip> baseClips; // a later entry for a posture replaces an earlier one
    std::vector<ActionVariants> actionVariants; // the clips of each action
    float fade = 0.12f; // seconds of each cross-fade

    ArmyState CurrentBase() const { return _currentBase; }
    static bool IsBase(ArmyState state) { return state == ArmyState::Idle || state == ArmyState::Sit; }
    void OnStateChanged(ArmyState previous, ArmyState current);


protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Play(Eng::AnimationClip* clip);

    std::map<ArmyState, Eng::Ref<Eng::AnimationClip>> _baseMap;
    std::map<ArmyState, std::pair<Eng::Ref<Eng::AnimationClip>, Eng::Ref<Eng::AnimationClip>>> _variantMap;
    ArmyState _currentBase = ArmyState::Idle;
    Eng::Ref<ArmyStateController> _attached;
};

} // namespace MorvaGames::Ingame::GameCharacter
