#pragma once
// What the bot sees of its own shots: each shell that leaves one of the player's guns is
// followed to where it comes down, so the next shot of that gun can be corrected.
#include "engine/core/Object.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace MorvaGames::Velk43::Ammunition {
class Ballistic;
class WeaponController;
} // namespace MorvaGames::Velk43::Ammunition

namespace TestSupport {

class ShellWatch {
public:
    // A shell that came down: the gun that fired it and where it ended.
    struct Landing {
        int32_t gunId = 0; // instance id of the gun's WeaponController
        Eng::Vec2 at{};
    };

    // Starts waiting for the shells of a shot `gun` was just ordered to fire.
    void ExpectShot(const MorvaGames::Velk43::Ammunition::WeaponController& gun);
    // Looks at the battlefield once (call once per frame) and returns the shells that came down
    // since the last look.
    std::vector<Landing> Look();

private:
    struct Expected {
        int32_t gunId = 0;
        Eng::Vec2 muzzle{};
        int framesLeft = 0; // the order is forgotten when no shell leaves in time
    };
    struct Tracked {
        Eng::Ref<MorvaGames::Velk43::Ammunition::Ballistic> shell;
        int32_t shellId = 0;
        int32_t gunId = 0;
        Eng::Vec2 last{};
        int frames = 0;
    };
    std::vector<Expected> _expected;
    std::vector<Tracked> _tracked;
};

} // namespace TestSupport
