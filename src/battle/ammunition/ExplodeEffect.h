#pragma once
#include "src/battle/ammunition/Effect.h"
#include "src/battle/camera/CameraShakePayload.h"

#include <cstdint>
#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// A blast: shakes the camera, starts one DamageEffect on every collider of `layerMask` within
// `radiusEffect` of the centre (a collider reached twice is hit twice), pushes the bodies it
// hits, and plays its sound. The damage is dealt in the frame it starts.
class ExplodeEffect : public WideAreaEffect {
public:
    CameraBehaviours::ShakeIntensity shakeIntensity = CameraBehaviours::ShakeIntensity::Strong;
    Eng::Ref<TargetEffect> effectUsing; // the DamageEffect template started on each hit
    ExplodeStat explodeStat;
    Eng::Ref<Eng::AudioSource> explodeSound;
    Eng::Ref<Eng::AudioClip> explodeSoundEffect;
    bool IsExploded = false;

    void OnUpdate() override;
    void StartEffect() override;
    void OnEffect() override;
    void EndEffect() override;

    // The push of a body whose collider's transform sits at `target` from a blast at `centre`:
    // ((1 - n.x) * shockForce, (1 - n.y) * shockForce), n the unit direction from the centre to
    // the target (zero when they are closer than 1e-5).
    static Eng::Vec2 ShockForce(Eng::Vec3 centre, Eng::Vec3 target, float shockForce);

protected:
    // Starts a DamageEffect on the collider's object and pushes its body.
    void HitCollider(Eng::Collider2D& collider);

private:
    std::vector<Eng::Collider2D*> _found;           // the blast's lists, kept between blasts
    std::vector<Eng::Ref<Eng::Collider2D>> _hits;
};

// The same blast along a fan of rays: `rayCount` rays spread over `angle` degrees about the
// effect's up axis, each `radiusEffect` long; one collider can be hit by several rays.
class FanExplodeEffect : public ExplodeEffect {
public:
    float angle = 90.0f;
    int32_t rayCount = 9; // at least 2; fewer is an editor error and casts one ray along up

    void OnEffect() override;

    // The direction of ray `index` of `count`, in world space, for an effect turned by
    // `rotation`: its up axis turned about z by angle / (count - 1) * index - angle / 2
    // degrees; with fewer than two rays the up axis itself.
    static Eng::Vec2 RayDirection(const Eng::Quat& rotation, float angle, int32_t count, int32_t index);
    // How many rays are cast: rayCount, or 1 when it is below 2.
    int32_t CastRayCount() const { return rayCount < 2 ? 1 : rayCount; }

protected:
    void Awake() override;
};

} // namespace MorvaGames::Velk43::Ammunition
