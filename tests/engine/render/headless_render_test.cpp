// The headless render phase skips work nobody sees: it must not change what the game can read.
// Particles whose motion waits until it is read end up exactly where frame-by-frame integration
// puts them, and the render lists keep their enable order through heavy enabling and disabling.
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Eng;

namespace {

struct Snapshot {
    int frame = 0;
    int count = 0;
    bool playing = false;
    std::vector<ParticleSystem::Particle> particles; // read only on some frames
};

// A looping smoke with a steady rate and a one-shot burst, changed while they run: gravity,
// colour and lifetime, a paused stretch, an Emit and a Stop. Returns what the game can see.
std::vector<Snapshot> RunSmoke(bool drawEveryFrame) {
    Engine engine;
    RenderModule::Get().nullRenderer()->keepDrawList = drawEveryFrame;
    auto* go = GameObject::Create("smoke");
    go->SetActive(false);
    auto* smoke = go->AddComponent<ParticleSystem>();
    smoke->playOnAwake = false;
    smoke->looping = true;
    smoke->duration = 0.3f;
    smoke->burstCount = 5;
    smoke->rateOverTime = 40;
    smoke->startLifetime = 0.5f;
    smoke->speedVariation = 0.3f;
    smoke->spreadAngle = 90;
    smoke->gravityModifier = 0.5f;
    auto* blast = GameObject::Create("blast")->AddComponent<ParticleSystem>();
    blast->burstCount = 12;
    blast->startLifetime = 0.2f;
    blast->duration = 0.2f;
    go->SetActive(true);
    smoke->Play();

    std::vector<Snapshot> out;
    for (int f = 1; f <= 70; ++f) {
        go->transform().SetPosition({0.1f * static_cast<float>(f), 0, 0});
        if (f == 10) smoke->gravityModifier = 2.0f;
        if (f == 20) smoke->startColor = Color::red();
        if (f == 25) Time::SetTimeScale(0);
        if (f == 31) Time::SetTimeScale(1);
        if (f == 35) smoke->Emit(7);
        if (f == 40) smoke->startLifetime = 0.25f;
        if (f == 45) blast->Play();
        if (f == 55) smoke->Stop();
        engine.Step(1.0f / 60.0f);
        Snapshot s{f, smoke->particleCount() + 1000 * blast->particleCount(), smoke->isPlaying() || blast->isPlaying(), {}};
        if (f % 17 == 0 || f == 46 || f == 58) {
            s.particles = smoke->particles();
            s.particles.insert(s.particles.end(), blast->particles().begin(), blast->particles().end());
        }
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<float> Floats(const ParticleSystem::Particle& p) {
    return {p.position.x, p.position.y, p.position.z, p.velocity.x, p.velocity.y, p.velocity.z,
            p.color.r,    p.color.g,    p.color.b,    p.color.a,    p.age,        p.size};
}

} // namespace

TEST(HeadlessRender, ParticlesReadLateMatchParticlesDrawnEveryFrame) {
    const std::vector<Snapshot> late = RunSmoke(false);
    const std::vector<Snapshot> drawn = RunSmoke(true);
    ASSERT_EQ(late.size(), drawn.size());
    bool sawParticles = false;
    for (size_t i = 0; i < late.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(late[i].frame));
        EXPECT_EQ(late[i].count, drawn[i].count);
        EXPECT_EQ(late[i].playing, drawn[i].playing);
        ASSERT_EQ(late[i].particles.size(), drawn[i].particles.size());
        for (size_t k = 0; k < late[i].particles.size(); ++k) {
            const auto &a = late[i].particles[k], &b = drawn[i].particles[k];
            sawParticles = true;
            // Exactly equal (not within the vectors' tolerance): the same steps in the same order.
            EXPECT_EQ(Floats(a), Floats(b)) << "particle " << k;
            EXPECT_EQ(a.bornFrame, b.bornFrame) << "particle " << k;
        }
    }
    EXPECT_TRUE(sawParticles);
    EXPECT_FALSE(late.back().playing) << "stopped smoke ends once its particles are gone";
    EXPECT_EQ(late.back().count, 0);
}

class HeadlessRenderTest : public TestSupport::EngineTest {};

// Pooled effects enable and disable renderers all the time; ties in the draw order still go by
// the order the renderers were last enabled.
TEST_F(HeadlessRenderTest, DrawOrderTiesFollowEnableOrderThroughManyDisables) {
    RenderModule::Get().nullRenderer()->keepDrawList = true;
    Sprite* dot = Sprite::MakeCircle("dot", 1);
    std::vector<SpriteRenderer*> all;
    for (int i = 0; i < 60; ++i) {
        auto* sr = GameObject::Create("s" + std::to_string(i))->AddComponent<SpriteRenderer>();
        sr->sprite = dot;
        all.push_back(sr);
    }
    for (int i = 0; i < 60; ++i)
        if (i % 4 != 0) all[static_cast<size_t>(i)]->SetEnabled(false); // most of them go
    all[8]->gameObject().SetActive(false);
    all[2]->SetEnabled(true); // back last: drawn last among equals
    Destroy(&all[4]->gameObject());
    Frame();

    std::vector<int32_t> expected;
    for (int i = 0; i < 60; i += 4)
        if (i != 4 && i != 8) expected.push_back(all[static_cast<size_t>(i)]->GetInstanceID());
    expected.push_back(all[2]->GetInstanceID());
    std::vector<int32_t> drawnIds;
    for (const SpriteDraw& d : RenderModule::Get().drawList().sprites) drawnIds.push_back(d.rendererId);
    EXPECT_EQ(drawnIds, expected);
    EXPECT_EQ(RenderModule::Get().spriteRenderers.size(), expected.size());
}

namespace {

// Two smokes that emit only from their steady rate (every particle drawn from the shared random
// stream during the render phase), started in the order given. Returns their particles.
std::vector<std::vector<float>> RunTwoSmokes(bool secondStartsFirst) {
    Engine engine;
    auto make = [](const char* name, float x) {
        auto* go = GameObject::Create(name);
        go->SetActive(false); // configured before it wakes
        go->transform().SetPosition({x, 0, 0});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->burstCount = 0;
        ps->rateOverTime = 30;
        ps->looping = true;
        ps->speedVariation = 0.5f;
        ps->startLifetime = 5;
        go->SetActive(true);
        return ps;
    };
    ParticleSystem* first = make("first", 0);
    ParticleSystem* second = make("second", 10);
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(first->isPlaying() || second->isPlaying());
    if (secondStartsFirst) second->Play();
    first->Play();
    if (!secondStartsFirst) second->Play();
    for (int i = 0; i < 20; ++i) engine.Step(1.0f / 60.0f);
    std::vector<std::vector<float>> out;
    for (ParticleSystem* ps : {first, second})
        for (const auto& p : ps->particles()) out.push_back(Floats(p));
    return out;
}

} // namespace

// The systems are simulated in the order they were enabled, whichever started playing first, so
// the effects on screen do not depend on which one the game happened to start first.
TEST(HeadlessRender, SystemsDrawFromTheRandomStreamInEnableOrder) {
    const auto inOrder = RunTwoSmokes(false);
    const auto reversed = RunTwoSmokes(true);
    ASSERT_GT(inOrder.size(), 10u);
    EXPECT_EQ(inOrder, reversed);
}
