#pragma once
// A simple particle emitter: a burst when it starts playing (again at each cycle when looping),
// an optional steady rate, and particles that fly straight, fall with the gravity modifier and
// fade. The renderer module simulates every enabled system once a frame on game time, after the
// frame's updates, so a burst started in Update is seen alive in that frame and ages from the next.
// Ages and deaths are kept per group of particles born together; the motion and colour of the
// particles are only brought up to date when they are read or drawn, with the same steps as
// frame by frame (so nothing is integrated for particles that die unseen under the null renderer).
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Registry.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Eng {

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vec3 position; // world space
        Vec3 velocity;
        float size = 0;
        Color color;
        float age = 0;
        float lifetime = 0;
        int bornFrame = 0;
    };

    // ---- main ----
    float duration = 1.0f;   // seconds of one cycle
    bool looping = false;
    bool playOnAwake = true; // plays whenever the component is enabled
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float speedVariation = 0.0f; // each particle's speed is startSpeed * (1 +- variation)
    float startSize = 0.2f;
    Color startColor = Color::white();
    Color endTint{1, 1, 1, 0}; // multiplies startColor at the end of a particle's life
    float gravityModifier = 0.0f; // times 9.81 m/s^2, downwards
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;

    // ---- emission ----
    int burstCount = 10;
    float rateOverTime = 0.0f; // particles per second while emitting

    // ---- shape ----
    Vec3 direction{0, 1, 0};   // local; the centre of the spread
    float spreadAngle = 360.0f; // degrees, in the XY plane
    float radius = 0.0f;       // particles start within this distance of the transform

    // ---- drawing ----
    Ref<Sprite> particleSprite; // none: a round dot
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Starts a cycle with its burst; no effect while already playing or when inactive.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles at once (inactive systems emit nothing).
    void Emit(int count);

    bool isPlaying() const { return _rt->playing; }
    bool isEmitting() const { return _rt->emitting; }
    bool isStopped() const { return !_rt->playing && _rt->particles.empty(); }
    int particleCount() const { return static_cast<int>(_rt->particles.size()); }
    // The live particles, their motion and colour up to date.
    const std::vector<Particle>& particles() const;
    // Seconds into the current cycle.
    float time() const { return _rt->playTime; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderModule;
    // Particles born in one frame with one lifetime: they age and die together.
    struct Cohort {
        int bornFrame = 0;
        float lifetime = 0;
        float age = 0;
        size_t count = 0;
    };
    // One frame's step not yet applied to the particles' motion.
    struct Step {
        int frame = 0;
        float dt = 0;
        float gravityModifier = 0;
    };
    static constexpr size_t kMaxPendingSteps = 32; // then they are applied even if nobody reads
    struct Runtime {
        std::vector<Particle> particles; // in birth order, cohort after cohort
        std::vector<Cohort> cohorts;     // in birth order
        std::vector<Step> pending;       // in frame order
        bool stale = false;  // steps since the particles were last brought up to date
        int shadeFrame = 0;  // the last step: its frame and the colours it fades with
        Color shadeStart;
        Color shadeTint;
        bool playing = false;
        bool emitting = false;
        float playTime = 0;
        float rateCarry = 0;
        uint64_t busyKey = 0; // its key in the module's list of busy systems (0: not listed)
    };
    void Spawn(int count);
    // One frame: ages, deaths and emission; `integrate` also brings the motion up to date.
    void Simulate(float dt, int frame, bool integrate);
    // Applies the pending steps to every live particle and gives it its age and colour.
    void CatchUp() const;
    void ClearParticles();
    // Playing or holding particles: the module simulates it each frame.
    bool busy() const { return _rt->playing || !_rt->particles.empty(); }

    mutable detail::Transient<Runtime> _rt; // brought up to date when read
    detail::RegistrySlot _slot;
};

} // namespace Eng
