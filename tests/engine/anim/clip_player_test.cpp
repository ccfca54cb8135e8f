// Clip player: sampling and looping, fixed-speed cross-fades, timed events, sprite and colour keys.
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/Renderers.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class AnimationTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        root = Eng::GameObject::Create("Figure");
        arm = Eng::GameObject::Create("Arm", &Eng::GameObject::Create("Body", &root->transform())->transform());
        player = root->AddComponent<Eng::AnimationPlayer>();
    }
    // A clip moving Body/Arm along x from `from` to `to` over one second.
    std::shared_ptr<Eng::AnimationClip> Slide(float from, float to, bool loop) {
        auto clip = std::make_shared<Eng::AnimationClip>("Slide");
        clip->length = 1.0f;
        clip->loop = loop;
        auto& track = clip->AddTrack("Body/Arm", Eng::AnimatedProperty::LocalPosition);
        Eng::AnimationClip::AddKey(track, 1.0f, {to, 0, 0});
        Eng::AnimationClip::AddKey(track, 0.0f, {from, 0, 0}); // out of order on purpose
        return clip;
    }
    float ArmX() const { return arm->transform().localPosition().x; }

    Eng::GameObject* root = nullptr;
    Eng::GameObject* arm = nullptr;
    Eng::AnimationPlayer* player = nullptr;
};

TEST_F(AnimationTest, LoopingClipWrapsAndOneShotHoldsItsLastPose) {
    auto loop = Slide(0, 2, true);
    player->Play(loop.get());
    Frames(5, 0.25f); // 1.25 s: wrapped to 0.25 s
    EXPECT_NEAR(ArmX(), 0.5f, 1e-4f);

    auto once = Slide(0, 2, false);
    player->Play(once.get());
    Frames(8, 0.25f);
    EXPECT_NEAR(ArmX(), 2.0f, 1e-4f);
    EXPECT_EQ(player->CurrentClip(), once.get());
    EXPECT_EQ(player->PlayingCount(), 1u); // a play without fade drops the old clip
}

TEST_F(AnimationTest, TrackReferencesStayValidWhileMoreTracksAreAdded) {
    auto clip = std::make_shared<Eng::AnimationClip>("Pose");
    std::vector<Eng::AnimationTrack*> tracks;
    for (int i = 0; i < 20; ++i) tracks.push_back(&clip->AddTrack("Body/Arm", Eng::AnimatedProperty::LocalPosition));
    for (int i = 0; i < 20; ++i) Eng::AnimationClip::AddKey(*tracks[i], 0.0f, {static_cast<float>(i), 0, 0});
    for (int i = 0; i < 20; ++i) ASSERT_EQ(clip->tracks[static_cast<size_t>(i)].keys.size(), 1u);
    player->Play(clip.get());
    Frame();
    EXPECT_NEAR(ArmX(), 9.5f, 1e-4f); // every track counts (the mean of 0..19)
}

TEST_F(AnimationTest, CrossFadeRunsAtAFixedSpeedSoAPartlyFadedClipReturnsSooner) {
    auto a = Slide(0, 0, true);
    auto b = Slide(10, 10, true);
    player->Play(a.get());
    Frame(0.1f);
    player->Play(b.get(), 0.5f);
    Frame(0.25f);
    EXPECT_NEAR(player->Weight(b.get()), 0.5f, 1e-4f);
    EXPECT_NEAR(ArmX(), 5.0f, 1e-3f); // blended half way

    // Back to A: it still has weight 0.5, so at 2 weight/s it is whole again after 0.25 s.
    player->Play(a.get(), 0.5f);
    Frame(0.125f);
    EXPECT_NEAR(player->Weight(a.get()), 0.75f, 1e-4f);
    EXPECT_EQ(player->PlayingCount(), 2u);
    Frame(0.125f);
    EXPECT_EQ(player->PlayingCount(), 1u);
    EXPECT_NEAR(ArmX(), 0.0f, 1e-4f);
    // Playing what already plays changes nothing.
    player->Play(a.get(), 0.5f);
    EXPECT_EQ(player->PlayingCount(), 1u);
}

TEST_F(AnimationTest, EventsFireOncePerPassAndOnlyForTheCurrentClip) {
    std::vector<std::string> fired;
    player->OnClipEvent += [&](const std::string& name) { fired.push_back(name); };
    auto loop = Slide(0, 1, true);
    loop->AddEvent(0.5f, "step");
    player->Play(loop.get());
    Frames(21, 0.1f); // 2.1 s: passes 0.5 and 1.5
    EXPECT_EQ(fired, (std::vector<std::string>{"step", "step"}));

    fired.clear();
    auto once = Slide(0, 1, false);
    once->AddEvent(0.0f, "start");
    once->AddEvent(0.3f, "release");
    player->Play(once.get(), 0.2f); // the looping clip fades out and fires nothing more
    Frames(30, 0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "release"}));
}

TEST_F(AnimationTest, SpriteKeysHoldAndColourKeysBlend) {
    auto* renderer = arm->AddComponent<Eng::SpriteRenderer>();
    auto s1 = std::make_shared<Eng::Sprite>();
    auto s2 = std::make_shared<Eng::Sprite>();
    auto clip = std::make_shared<Eng::AnimationClip>("Blink");
    clip->length = 1.0f;
    auto& image = clip->AddTrack("Body/Arm", Eng::AnimatedProperty::SpriteImage);
    Eng::AnimationClip::AddSpriteKey(image, 0.0f, s1.get());
    Eng::AnimationClip::AddSpriteKey(image, 0.6f, s2.get());
    auto& colour = clip->AddTrack("Body/Arm", Eng::AnimatedProperty::SpriteColor);
    Eng::AnimationClip::AddColorKey(colour, 0.0f, Eng::Color{0, 0, 0, 1});
    Eng::AnimationClip::AddColorKey(colour, 1.0f, Eng::Color{1, 1, 1, 1});
    auto& turn = clip->AddTrack("Missing/Part", Eng::AnimatedProperty::LocalRotationZ); // ignored
    Eng::AnimationClip::AddKey(turn, 0.0f, {90, 0, 0});
    player->Play(clip.get());
    Frames(5, 0.1f);
    EXPECT_EQ(renderer->sprite.get(), s1.get());
    EXPECT_NEAR(renderer->color.r, 0.5f, 1e-4f);
    Frames(2, 0.1f);
    EXPECT_EQ(renderer->sprite.get(), s2.get());
}

// A part destroyed while clips play drops out of the pose at once; the other parts keep moving,
// through a cross-fade to a clip that drives the same parts.
TEST_F(AnimationTest, APartDestroyedWhilePlayingDropsOutAndTheRestKeepsMoving) {
    auto twoParts = [](const char* name, float to) {
        auto clip = std::make_shared<Eng::AnimationClip>(name);
        clip->length = 1.0f;
        auto& body = clip->AddTrack("Body", Eng::AnimatedProperty::LocalPosition);
        Eng::AnimationClip::AddKey(body, 0.0f, {0, 0, 0});
        Eng::AnimationClip::AddKey(body, 1.0f, {0, to, 0});
        auto& arm = clip->AddTrack("Body/Arm", Eng::AnimatedProperty::LocalRotationZ);
        Eng::AnimationClip::AddKey(arm, 0.0f, {0, 0, 0});
        Eng::AnimationClip::AddKey(arm, 1.0f, {to, 0, 0});
        return clip;
    };
    auto up = twoParts("Up", 1.0f);
    auto down = twoParts("Down", -1.0f);
    Eng::Transform& body = *root->transform().GetChild(0);
    player->Play(up.get());
    Frames(3, 0.1f);
    EXPECT_NEAR(body.localPosition().y, 0.3f, 1e-4f);
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 0.3f, 1e-4f);
    Eng::Object::Destroy(arm);
    Frame(0.1f);
    EXPECT_NEAR(body.localPosition().y, 0.4f, 1e-4f);
    player->Play(down.get(), 0.2f);
    Frames(4, 0.1f); // half way at 0.1 s, then down alone
    EXPECT_EQ(player->PlayingCount(), 1u);
    EXPECT_NEAR(body.localPosition().y, -0.4f, 1e-4f);
}

} // namespace
