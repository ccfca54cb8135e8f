/*
 * Turns state changes into clips and keeps the posture that outlasts them. Awake builds the lookup
 * maps and subscribes to the state controller; after that each change arrives in OnStateChanged.
 * Only Idle and Sit alter the stored posture, so an action can later return to it through
 * CurrentBase.
 */
#include "src/battle/characters/ArmyAnimator.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace MorvaGames::Ingame::GameCharacter {

namespace {
void Warn(const char* text, ArmyState state) {
    char line[160];
    const int n = std::snprintf(line, sizeof line, "%s%s", text, ArmyStateName(state));
    // snprintf returns the length the full text would have had, or a negative number on failure.
    // The clamp keeps the view inside the buffer: 200 becomes 159, and -1 becomes 0.
    Eng::Log::Warning(std::string_view(line, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1))));
}
} // namespace

void ArmyAnimator::Awake() {
    for (auto& entry : baseClips)
        if (entry.clip) _baseMap[entry.baseState] = entry.clip; // a later entry replaces an earlier one
    for (auto& entry : actionVariants) _variantMap[entry.state] = {entry.clipWhenIdle, entry.clipWhenSit};
    if (auto* states = stateController.get()) {
        states->OnStateChangedAction += Eng::Delegate<void(ArmyState, ArmyState)>::Bind(this, &ArmyAnimator::OnStateChanged);
        // Remembered separately because stateController is a public field; OnDestroy must
        // unsubscribe from the controller that was really joined.
        _attached = states;
    }
}

void ArmyAnimator::OnDestroy() {
    if (auto* states = _attached.get())
        states->OnStateChangedAction -= Eng::Delegate<void(ArmyState, ArmyState)>::Bind(this, &ArmyAnimator::OnStateChanged);
}

void ArmyAnimator::Play(Eng::AnimationClip* clip) {
    if (auto* player = animator.get()) player->Play(clip, fade);
}

void ArmyAnimator::OnStateChanged(ArmyState previous, ArmyState current) {
    // Built on the stack: this runs for every change of every soldier.
    char line[128];
    const int n = std::snprintf(line, sizeof line, "[ArmyAnimator] State changed: %s -> %s", ArmyStateName(previous),
                                ArmyStateName(current));
    Eng::Log::Info(std::string_view(line, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1))));

    if (IsBase(current)) {
        // Stored before the clip is looked up, so the posture changes even when its clip is
        // missing.
        _currentBase = current;
        auto it = _baseMap.find(current);
        if (it == _baseMap.end() || !it->second) {
            Warn("[ArmyAnimator] Missing base clip for ", current);
            return;
        }
        Play(it->second.get());
        return;
    }
    auto it = _variantMap.find(current);
    if (it == _variantMap.end()) {
        Warn("[ArmyAnimator] No variants defined for action state ", current);
        return;
    }
    const bool sitting = _currentBase == ArmyState::Sit;
    Eng::AnimationClip* wanted = sitting ? it->second.second.get() : it->second.first.get();
    Eng::AnimationClip* other = sitting ? it->second.first.get() : it->second.second.get();
    // Falls back to the other posture's clip: a sitting soldier with only a standing clip plays
    // that one after a warning.
    if (!wanted) {
        Warn("[ArmyAnimator] Missing variants for ", current);
        wanted = other;
    }
    if (!wanted) {
        Warn("[ArmyAnimator] Missing both variants for ", current);
        return;
    }
    Play(wanted);
}

} // namespace MorvaGames::Ingame::GameCharacter
