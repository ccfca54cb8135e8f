/*
 * Emits particles and moves them on two separate schedules. Simulate, called by the render module
 * while a system is busy, ages whole cohorts, removes dead ones, emits new particles and queues
 * the frame's motion as a pending step. CatchUp later replays the queue on each particle, when
 * someone reads them or the queue is full. Play, Emit and the steady rate all create particles
 * through Spawn. The code relies on the particle array following the cohort array exactly: the
 * cohort counts add up to its size, in the same order.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace Eng {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::OnEnable() {
    RenderModule::Get().particleSystems.Add(this, _slot);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
    RenderModule& module = RenderModule::Get();
    module.DropBusy(*this);
    module.particleSystems.Remove(_slot);
}

// Both calls do nothing if OnDisable has already run, because busyKey and the slot's key are then
// 0.
void ParticleSystem::OnDestroy() {
    RenderModule& module = RenderModule::Get();
    module.DropBusy(*this);
    module.particleSystems.Remove(_slot);
}

void ParticleSystem::Play() {
    if (!IsAlive() || !isActiveAndEnabled()) return;
    auto& rt = _rt.value;
    // A system that has stopped emitting but still has live particles passes this test, so it can
    // start a new cycle over the old particles.
    if (rt.playing && rt.emitting) return;
    rt.playing = true;
    rt.emitting = true;
    rt.playTime = 0;
    rt.rateCarry = 0;
    // Spawn marks the system too, but not when burstCount is 0. Without this call a system with
    // only a steady rate would never be simulated.
    RenderModule::Get().MarkBusy(*this);
    Spawn(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    auto& rt = _rt.value;
    rt.playing = false;
    rt.emitting = false;
    if (clear) ClearParticles();
}

void ParticleSystem::Clear() { ClearParticles(); }

// The pending steps go with the particles they belonged to. The busy listing stays; RenderFrame
// drops it at its next pass if the system is not playing.
void ParticleSystem::ClearParticles() {
    auto& rt = _rt.value;
    rt.particles.clear();
    rt.cohorts.clear();
    rt.pending.clear();
    rt.stale = false;
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() const {
    CatchUp();
    return _rt->particles;
}

// Does not set playing: the live particles alone keep the system busy until they die.
void ParticleSystem::Emit(int count) {
    if (!IsAlive() || !isActiveAndEnabled()) return;
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    auto& rt = _rt.value;
    // What exceeds the room is dropped, not postponed: with maxParticles 1000 and 995 alive, a
    // burst of 10 yields 5.
    const int room = std::max(0, maxParticles - static_cast<int>(rt.particles.size()));
    count = std::min(std::max(0, count), room);
    if (count == 0) return;
    RenderModule& module = RenderModule::Get();
    module.MarkBusy(*this);
    auto& rng = module.random();
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Transform& t = transform();
    const Vec3 origin = t.position();
    Vec3 base = t.TransformDirection(direction).normalized();
    if (base == Vec3{}) base = Vec3::up();
    const float halfSpread = std::clamp(spreadAngle, 0.0f, 360.0f) * 0.5f * Mathf::Deg2Rad;
    const int frame = Time::frameCount();
    for (int i = 0; i < count; ++i) {
        const float a = unit(rng) * halfSpread;
        const float c = std::cos(a), s = std::sin(a);
        const Vec3 dir{base.x * c - base.y * s, base.x * s + base.y * c, base.z};
        const float speed = startSpeed * (1.0f + unit(rng) * speedVariation);
        Vec3 offset{};
        if (radius > 0) {
            const float ang = unit(rng) * Mathf::PI;
            // The square root spreads the particles evenly over the disc's area; a plain draw
            // would crowd the centre. With radius 2, a draw of 0.25 gives a distance of 1.
            const float r = radius * std::sqrt(std::abs(unit(rng)));
            offset = Vec3{std::cos(ang) * r, std::sin(ang) * r, 0};
        }
        Particle p;
        p.position = origin + offset;
        p.velocity = dir * speed;
        p.size = startSize;
        p.color = startColor;
        p.age = 0;
        p.lifetime = startLifetime;
        p.bornFrame = frame;
        rt.particles.push_back(p);
    }
    const size_t n = static_cast<size_t>(count);
    // Only the last cohort may grow, since the new particles were appended at the end of the
    // array.
    if (!rt.cohorts.empty() && rt.cohorts.back().bornFrame == frame && rt.cohorts.back().lifetime == startLifetime &&
        rt.cohorts.back().age == 0.0f)
        rt.cohorts.back().count += n;
    else
        rt.cohorts.push_back({frame, startLifetime, 0.0f, n});
    // Room for every step kept waiting, taken now (a pooled copy's first burst) rather than
    // piecemeal in later frames.
    if (rt.pending.capacity() < kMaxPendingSteps) rt.pending.reserve(kMaxPendingSteps);
}

void ParticleSystem::Simulate(float dt, int frame, bool integrate) {
    auto& rt = _rt.value;
    if (useUnscaledTime) dt = Time::unscaledDeltaTime();
    dt *= std::max(0.0f, simulationSpeed);

    // Particles born during this frame start ageing in the next one. A cohort's age takes the
    // same sums as each of its particles' would.
    bool stepped = false, died = false;
    for (Cohort& c : rt.cohorts) {
        if (c.bornFrame == frame) continue;
        c.age += dt;
        stepped = true;
        died = died || c.age >= c.lifetime;
    }
    if (stepped) {
        // Each step keeps the gravity it ran under because motion is a running sum. Colour depends
        // only on age, so the latest colours are enough.
        rt.pending.push_back({frame, dt, gravityModifier});
        rt.stale = true;
        rt.shadeFrame = frame;
        rt.shadeStart = startColor;
        rt.shadeTint = endTint;
    }
    if (died) {
        // The dead cohorts' particles go without being moved: nothing sees them any more.
        size_t read = 0, write = 0, keptCohorts = 0;
        // Moves the survivors down over the gaps. With cohorts of 3, 2 and 4 and the first one
        // dead, particles 3-4 move to 0-1 and 5-8 to 2-5, leaving 6.
        for (const Cohort& c : rt.cohorts) {
            // The birth frame is exempt, so even a particle with lifetime 0 exists for one frame.
            const bool dead = c.bornFrame != frame && c.age >= c.lifetime;
            if (!dead) {
                if (write != read) std::move(rt.particles.begin() + static_cast<std::ptrdiff_t>(read),
                                             rt.particles.begin() + static_cast<std::ptrdiff_t>(read + c.count),
                                             rt.particles.begin() + static_cast<std::ptrdiff_t>(write));
                write += c.count;
                rt.cohorts[keptCohorts++] = c;
            }
            read += c.count;
        }
        rt.particles.resize(write);
        rt.cohorts.resize(keptCohorts);
    }
    if (rt.particles.empty()) {
        rt.pending.clear();
        rt.stale = false;
    } else if (integrate || rt.pending.size() >= kMaxPendingSteps) {
        CatchUp();
    }

    if (!rt.playing) return;
    rt.playTime += dt;
    if (rt.emitting && rateOverTime > 0) {
        // The fraction is carried over: a rate of 10 with dt 0.25 spawns 2 and keeps 0.5, then
        // spawns 3.
        rt.rateCarry += rateOverTime * dt;
        const int n = static_cast<int>(rt.rateCarry);
        rt.rateCarry -= static_cast<float>(n);
        Spawn(n);
    }
    if (rt.playTime >= duration) {
        // An overshoot of several cycles gives one burst: with duration 1, a playTime of 2.5
        // becomes 0.5. A duration of 0 never loops, which also keeps fmod from dividing by zero.
        if (looping && rt.emitting && duration > 0) {
            rt.playTime = std::fmod(rt.playTime, duration);
            Spawn(burstCount);
        } else {
            rt.emitting = false;
        }
    }
    if (!rt.emitting && rt.particles.empty()) rt.playing = false;
}

void ParticleSystem::CatchUp() const {
    auto& rt = _rt.value;
    if (!rt.stale) return;
    // Step by step as the frames went: the same sums, so the same motion as frame-by-frame
    // integration. A step applies to the particles born before its frame.
    size_t i = 0;
    for (const Cohort& c : rt.cohorts) {
        for (size_t k = 0; k < c.count; ++k, ++i) {
            Particle& p = rt.particles[i];
            p.age = c.age;
            for (const Step& s : rt.pending) {
                if (s.frame <= p.bornFrame) continue;
                // Velocity changes before position, and this order must stay for the motion to
                // match. From rest with modifier 1 and dt 0.1, velocity.y becomes -0.981 and the
                // particle drops 0.0981.
                p.velocity.y -= kGravity * s.gravityModifier * s.dt;
                p.position += p.velocity * s.dt;
            }
            if (rt.shadeFrame > p.bornFrame) {
                // A lifetime of 0 counts as fully aged, avoiding the division.
                const float life = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
                p.color = rt.shadeStart * Color::LerpUnclamped(Color::white(), rt.shadeTint, life);
            }
        }
    }
    rt.pending.clear();
    rt.stale = false;
}

} // namespace Eng
