#pragma once
#include "engine/anim/AnimationSequencePlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEffect.h"

#include <vector>

namespace Velk21::Common {

// The scripted intro of the home menu: a voice line and a text sequence over dissolving
// backgrounds, after which the menu's background returns and the home screen opens.
class OnboardingScriptingUI : public Eng::Behaviour {
public:
    // Seconds of the intro's fade-in, and the game-time pauses after the text sequence.
    static constexpr float kFadeInSeconds = 3.0f;
    static constexpr int kAfterTextMs = 12000;
    static constexpr int kAfterDissolveMs = 1000;
    static constexpr const char* kHomeScreenKey = "main_home_screen";

    // Where the intro text goes once the intro is over.
    Eng::Ref<Eng::Transform> parent;
    // The intro text's sequence.
    Eng::Ref<Eng::AnimationSequencePlayer> textAnimSeq;
    // The backgrounds that dissolve at the end of the intro.
    std::vector<Eng::Ref<Eng::UIEffect>> background;
    Eng::Ref<Eng::AudioClip> voiceOnboarding;
    // The menu's own background.
    Eng::Ref<Eng::GameObject> backgroundMenu;
    Eng::Ref<Eng::CanvasGroup> canvasGroup;

    // Shows the menu's background, moves the intro text under `parent` (keeping where it is on
    // screen) and opens the home screen, unless a screen is already open (the home scene's own
    // controller opens it too, and a second home screen would sit under the first).
    void ShowTextInBackground();
    // Plays the intro: fade-in with the voice line, the text sequence, then 12 s later the
    // backgrounds dissolve and the menu's background returns, and 1 s after that the intro
    // hands over to the menu (ShowTextInBackground) and hides its backgrounds.
    void ShowOnboardingAnimation();

protected:
    void Awake() override;
    void Start() override;

private:
    Eng::Task<void> AfterText();
};

} // namespace Velk21::Common
