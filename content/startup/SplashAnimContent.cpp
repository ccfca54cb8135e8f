/*
 * Builds the animated splash scene: a canvas with a background, an emblem and a title, plus the
 * components that move them and play their sounds. PlayClipOnStart starts the clip on the
 * animation player, the player raises the clip's events, and AnimationSound receives each event's
 * name.
 */
#include "content/startup/SplashAnimContent.h"

#include "content/audio/AudioContent.h"
#include "content/startup/PlayClipOnStart.h"
#include "content/startup/StartupLook.h"
#include "content/ui/UiLook.h"

#include "src/front_end/loading/AnimationSound.h"
#include "src/front_end/loading/ShowSplashAnim.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderers.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace Content {

namespace {

constexpr float kEmblemSize = 288;

// The emblem's entrance: from a small tilted mark to full size over 1.2 s, with a whoosh as it
// starts and a chime as it settles.
std::shared_ptr<Eng::AnimationClip> EmblemClip() {
    static std::shared_ptr<Eng::AnimationClip> clip = [] {
        auto c = std::make_shared<Eng::AnimationClip>("splash_emblem");
        // The clip runs 0.4 s past its last key, so the finished picture holds for a moment after
        // the chime.
        c->length = 1.6f;
        // Tracks find their objects by name, so \"Emblem\" and \"Title\" must match the names
        // given in BuildSplashAnimScene.
        auto& scale = c->AddTrack("Emblem", Eng::AnimatedProperty::LocalScale);
        Eng::AnimationClip::AddKey(scale, 0.0f, {0.2f, 0.2f, 1});
        // Scale and tilt both overshoot slightly at 1 s and settle by 1.2 s, when the chime event
        // fires.
        Eng::AnimationClip::AddKey(scale, 1.0f, {1.08f, 1.08f, 1});
        Eng::AnimationClip::AddKey(scale, 1.2f, {1, 1, 1});
        auto& turn = c->AddTrack("Emblem", Eng::AnimatedProperty::LocalRotationZ);
        Eng::AnimationClip::AddKey(turn, 0.0f, {-40, 0, 0});
        Eng::AnimationClip::AddKey(turn, 1.0f, {4, 0, 0});
        Eng::AnimationClip::AddKey(turn, 1.2f, {0, 0, 0});
        auto& rise = c->AddTrack("Title", Eng::AnimatedProperty::LocalPosition);
        Eng::AnimationClip::AddKey(rise, 0.0f, {0, -260, 0});
        Eng::AnimationClip::AddKey(rise, 1.2f, {0, -150, 0});
        c->AddEvent(0.05f, kSplashWhooshEvent);
        c->AddEvent(1.2f, kSplashChimeEvent);
        return c;
    }();
    return clip;
}

void BuildSplashAnimScene(Eng::Scene&) {
    Eng::GameObject* root = Eng::GameObject::CreateWith<Eng::RectTransform>("SplashAnim");
    root->AddComponent<Eng::Canvas>();
    auto* scaler = root->AddComponent<Eng::CanvasScaler>();
    scaler->SetUiScaleMode(Eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(1.0f);

    Eng::GameObject* background = Eng::CreateUIObject("Background", &root->transform());
    auto* rect = background->transformAs<Eng::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* fill = background->AddComponent<Eng::Image>();
    fill->SetColor(UiLook::kBackground);
    fill->SetRaycastTarget(false);

    Eng::GameObject* emblem = UiLook::Element("Emblem", root->transform(), {kEmblemSize, kEmblemSize}, {0, 70});
    auto* image = emblem->AddComponent<Eng::Image>();
    image->SetSprite(StartupEmblem());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    // Matches the clip's first scale key, so the emblem does not show at full size before the clip
    // takes hold. The title's position below matches its first key too.
    emblem->transform().SetLocalScale({0.2f, 0.2f, 1});

    Eng::Text* title = UiLook::Label("Title", root->transform(), {1600, 110}, {0, -260}, kGameTitle, 76,
                                     UiLook::kAccent, true);
    title->SetRaycastTarget(false);

    auto* source = root->AddComponent<Eng::AudioSource>();
    source->outputAudioMixerGroup = MixerGroup("SFX");
    auto* sound = root->AddComponent<AnimationSound>();
    sound->audioSource = source;
    // The event names double as sound clip names; a clip that cannot be found is left out of the
    // list.
    for (const char* name : {kSplashWhooshEvent, kSplashChimeEvent})
        if (Eng::AudioClip* clip = SoundClip(name)) sound->audioClips.emplace_back(clip);

    auto* player = root->AddComponent<Eng::AnimationPlayer>();
    player->OnClipEvent.AddListener(Eng::Event<const std::string&>::Handler::Bind(sound, &AnimationSound::Play));
    // Its Start does nothing unless both fields are set, so they are filled in right here while
    // the scene is being built.
    auto* start = root->AddComponent<PlayClipOnStart>();
    start->player = player;
    start->clip = EmblemClip();

    root->AddComponent<Velk21::Loading::ShowSplashAnim>();
}

} // namespace

void RegisterSplashAnimScene() { Eng::SceneManager::RegisterScene(Velk21::Loading::ShowSplashAnim::kOwnScene, BuildSplashAnimScene); }

} // namespace Content
