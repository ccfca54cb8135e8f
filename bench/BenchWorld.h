#pragma once
// What the battle benchmarks share: a copy of the engine's Box2D world for the raw-step baseline,
// and an audio output that plays nothing.
#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace BenchSupport {

// Takes every voice and plays nothing, so a benchmark never waits on a sound device.
class DiscardAudio : public Eng::AudioOutput {
public:
    void Start(const Eng::AudioVoice&) override {}
    void Stop(int) override {}
    void SetPaused(int, bool) override {}
    void Update(const std::vector<Eng::AudioVoiceState>&) override {}
};

// A copy of the engine's Box2D world with the same bodies, shapes, masses, velocities and
// layer filtering (as category bits), and no listener or filter callback of ours.
inline std::unique_ptr<b2World> CloneWorld(b2World& source) {
    auto world = std::make_unique<b2World>(source.GetGravity());
    for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.bullet = b->IsBullet();
        def.fixedRotation = b->IsFixedRotation();
        def.enabled = b->IsEnabled();
        def.awake = b->IsAwake();
        def.allowSleep = b->IsSleepingAllowed();
        b2Body* copy = world->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            int layer = 0;
            if (auto* c = reinterpret_cast<Eng::Collider2D*>(f->GetUserData().pointer)) layer = c->gameObject().layer();
            fd.filter.categoryBits = static_cast<uint16_t>(1u << (layer & 15));
            fd.filter.maskBits = static_cast<uint16_t>(Eng::Physics2D::GetLayerCollisionMask(layer) & 0xFFFFu);
            copy->CreateFixture(&fd);
        }
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
    }
    return world;
}

} // namespace BenchSupport
