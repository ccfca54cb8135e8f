/*
 * Makes soldiers from a template and decides which ally the player steers next. Each spawned ally
 * is numbered with its place in the list, and swapping walks the list outward from that number, so
 * entries are appended and never removed here. Control changes hands by message: a swap or
 * tracking request comes in through the pipe and a pick goes out, which every soldier hears.
 */
#include "src/battle/characters/ArmyAllyManager.h"

#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"
#include "engine/di/LifetimeScope.h"

namespace MorvaGames::Ingame::GameCharacter {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

ArmyController* InstantiateSoldier(const ArmyController& army, Eng::Vec3 position,
                                   Eng::Ref<Eng::DI::LifetimeScope>& scope) {
    const Eng::GameObject& original = army.gameObject();
    // The template is one component among several on its object. Its index finds the matching
    // component on the copy, whose components are taken to be in the same order.
    const int index = original.GetComponentIndex(&army);
    auto usable = [](Eng::DI::LifetimeScope* s) {
        return s && s->IsBuilt() && s->Container()->IsRegistered<Velk43::Ammunition::GameBattleInventory>();
    };
    // A remembered scope is tested again at each spawn. If it no longer passes, it is cleared
    // before the search, so an unsuccessful search leaves it empty and the copy is made without
    // injection.
    if (!usable(scope.get())) {
        scope = nullptr;
        for (auto* candidate : Eng::Engine::FindObjectsByType<Eng::DI::LifetimeScope>())
            if (usable(candidate)) {
                scope = candidate;
                break;
            }
    }
    Eng::GameObject* copy = nullptr;
    if (auto* s = scope.get())
        copy = s->Container()->Instantiate(original, nullptr, [position](Eng::GameObject& go) {
            go.transform().SetPositionAndRotation(position, Eng::Quat::identity());
        });
    else
        copy = Eng::Instantiate(original, position, Eng::Quat::identity());
    return dynamic_cast<ArmyController*>(copy->components()[static_cast<size_t>(index)].get());
}

void ArmyAllyManager::Start() {
    DisposableExtensions::DisposeOnDestroy(MorvaPipe::Subscriber<SwapAllyPayload>(this, &ArmyAllyManager::OnSwapAlly),
                                           *this);
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<TrackingAllyPlayerControllingPayload>(this,
                                                                    &ArmyAllyManager::OnTrackingAllyPlayerControlling),
        *this);
}

ArmyController* ArmyAllyManager::InstantiateAlly(const ArmyController& army, Eng::Vec3 position) {
    ArmyController* copy = InstantiateSoldier(army, position, _scope);
    if (!copy) return nullptr;
    // Set before the append, so the number equals the index: with two allies listed, the new one
    // gets 2. OnSwapAlly relies on this match.
    copy->armyId = static_cast<int32_t>(_allies.size());
    _allies.emplace_back(copy);
    return copy;
}

void ArmyAllyManager::OnSwapAlly(SwapAllyPayload data) {
    ArmyController* old = data.OldAlly.get();
    if (!old) return;
    const int count = static_cast<int>(_allies.size());
    const int i = old->armyId;
    // Gives null for an index out of range, a soldier that is gone or a dead one, so the searches
    // below simply move on.
    auto living = [&](int k) -> ArmyController* {
        if (k < 0 || k >= count) return nullptr;
        ArmyController* a = _allies[static_cast<size_t>(k)].get();
        return (a && a->IsAlive()) ? a : nullptr;
    };
    ArmyController* found = nullptr;
    if (data.IsSwapToNext) {
        // The old ally is never tried. With four allies and i = 1, next tries 2, 3, 0 and previous
        // tries 0, 3, 2.
        for (int k = i + 1; k < count && !found; ++k) found = living(k);
        for (int k = 0; k < i && !found; ++k) found = living(k);
    } else {
        for (int k = i - 1; k >= 0 && !found; --k) found = living(k);
        for (int k = count - 1; k > i && !found; --k) found = living(k);
    }
    if (found) {
        MorvaPipe::Publish(PickCharacterPayload{Eng::Ref<ArmyController>(found)});
        return;
    }
    if (!old->IsAlive()) OutOfAlly.Invoke();
}

void ArmyAllyManager::OnTrackingAllyPlayerControlling(TrackingAllyPlayerControllingPayload) {
    for (auto& ref : _allies) {
        ArmyController* a = ref.get();
        if (a && a->IsAlive() && a->IsPlayerControlling()) {
            MorvaPipe::Publish(PickCharacterPayload{ref});
            return;
        }
    }
}

} // namespace MorvaGames::Ingame::GameCharacter
