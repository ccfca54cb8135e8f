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
    RenderModule::Get().particleSystems.Remove(_slot);
}

void ParticleSystem::OnDestroy() { RenderModule::Get().particleSystems.Remove(_slot); }

void ParticleSystem::Play() {
    if (!IsAlive() || !isActiveAndEnabled()) return;
    auto& rt = _rt.value;
    if (rt.playing && rt.emitting) return;
    rt.playing = true;
    rt.emitting = true;
    rt.playTime = 0;
    rt.rateCarry = 0;
    Spawn(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    auto& rt = _rt.value;
    rt.playing = false;
    rt.emitting = false;
    if (clear) rt.particles.clear();
}

void ParticleSystem::Clear() { _rt->particles.clear(); }

void ParticleSystem::Emit(int count) {
    if (!IsAlive() || !isActiveAndEnabled()) return;
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    auto& rt = _rt.value;
    const int room = std::max(0, maxParticles - static_cast<int>(rt.particles.size()));
    count = std::min(std::max(0, count), room);
    if (count == 0) return;
    auto& rng = RenderModule::Get().random();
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
}

void ParticleSystem::Simulate(float dt, int frame) {
    auto& rt = _rt.value;
    if (useUnscaledTime) dt = Time::unscaledDeltaTime();
    dt *= std::max(0.0f, simulationSpeed);

    // Particles born during this frame start ageing in the next one.
    for (auto& p : rt.particles) {
        if (p.bornFrame == frame) continue;
        p.age += dt;
        p.velocity.y -= kGravity * gravityModifier * dt;
        p.position += p.velocity * dt;
        const float life = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
        p.color = startColor * Color::LerpUnclamped(Color::white(), endTint, life);
    }
    std::erase_if(rt.particles, [frame](const Particle& p) { return p.bornFrame != frame && p.age >= p.lifetime; });

    if (!rt.playing) return;
    rt.playTime += dt;
    if (rt.emitting && rateOverTime > 0) {
        rt.rateCarry += rateOverTime * dt;
        const int n = static_cast<int>(rt.rateCarry);
        rt.rateCarry -= static_cast<float>(n);
        Spawn(n);
    }
    if (rt.playTime >= duration) {
        if (looping && rt.emitting && duration > 0) {
            rt.playTime = std::fmod(rt.playTime, duration);
            Spawn(burstCount);
        } else {
            rt.emitting = false;
        }
    }
    if (!rt.emitting && rt.particles.empty()) rt.playing = false;
}

} // namespace Eng
