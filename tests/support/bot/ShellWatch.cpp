#include "tests/support/bot/ShellWatch.h"

#include "content/battle/BattleContent.h"
#include "src/battle/ammunition/Ballistic.h"
#include "src/battle/ammunition/WeaponController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace TestSupport {

namespace Ammo = MorvaGames::Velk43::Ammunition;

namespace {
// A shot's shells leave within this many frames of the order (fire delay, rocket salvoes).
constexpr int kLaunchWindowFrames = 120;
// A shell further than this from the gun when first seen belongs to someone else.
constexpr float kMuzzleReach = 6.0f;
// A shell still flying after this many frames is forgotten (it left the field).
constexpr int kMaxFlightFrames = 2000;
} // namespace

void ShellWatch::ExpectShot(const Ammo::WeaponController& gun) {
    const Eng::Vec3 p = gun.transform().position();
    _expected.push_back({gun.GetInstanceID(), {p.x, p.y}, kLaunchWindowFrames});
}

std::vector<ShellWatch::Landing> ShellWatch::Look() {
    std::vector<Landing> landed;
    // Shells followed so far: one that is gone, back in the pool or stopped has come down.
    for (auto it = _tracked.begin(); it != _tracked.end();) {
        Ammo::Ballistic* shell = it->shell.get();
        const bool flying = shell && shell->gameObject().activeInHierarchy() && shell->State() != Ammo::BallisticState::Destroyed;
        if (!flying) {
            landed.push_back({it->gunId, it->last});
            it = _tracked.erase(it);
            continue;
        }
        const Eng::Vec3 p = shell->transform().position();
        it->last = {p.x, p.y};
        if (++it->frames > kMaxFlightFrames) {
            it = _tracked.erase(it);
            continue;
        }
        ++it;
    }
    for (auto& e : _expected) --e.framesLeft;
    std::erase_if(_expected, [](const Expected& e) { return e.framesLeft <= 0; });
    if (_expected.empty()) return landed;
    // New shells of the player's side near a gun that was ordered to fire.
    for (Ammo::Ballistic* shell : Eng::Engine::FindObjectsByType<Ammo::Ballistic>()) {
        if (shell->gameObject().layer() != Content::BattleLayers::AllyProjectile) continue;
        const int32_t id = shell->GetInstanceID();
        if (std::any_of(_tracked.begin(), _tracked.end(), [&](const Tracked& t) { return t.shellId == id; })) continue;
        const Eng::Vec3 p = shell->transform().position();
        for (auto e = _expected.begin(); e != _expected.end(); ++e) {
            if ((Eng::Vec2{p.x, p.y} - e->muzzle).magnitude() > kMuzzleReach) continue;
            _tracked.push_back({Eng::Ref<Ammo::Ballistic>(shell), id, e->gunId, {p.x, p.y}, 0});
            // A salvo keeps its order open a little longer for the rest of its rockets.
            e->framesLeft = std::min(e->framesLeft, 40);
            break;
        }
    }
    return landed;
}

} // namespace TestSupport
