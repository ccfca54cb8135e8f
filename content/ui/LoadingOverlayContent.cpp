/*
 * Builds the persistent loading overlay: a root that stays active and a panel below it that is
 * shown and hidden. The root carries the canvas, the controller and two animation players; the
 * panel carries the shade, the spinner and the CanvasGroup that both players fade. The controller
 * receives the group and the players, so the animations are described here and only run from
 * there.
 */
#include "content/ui/LoadingOverlayContent.h"

#include "content/ui/UiLook.h"

#include "src/core/app/DontDestroyOnLoadObj.h"
#include "src/game_data/startup/CommonScope.h"
#include "src/ui/overlays/LoadingUIController.h"
#include "src/ui/widgets/RotateForever.h"

#include "engine/anim/AnimationSequencePlayer.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace Content {

namespace {
using namespace UiLook;
using Player = Eng::AnimationSequencePlayer;

// Above every menu and dialog.
constexpr int kOverlaySortingOrder = 1000;
// Shared by the fade and the spinner's growth in both directions, so the two motions end together.
constexpr float kFadeSeconds = 0.25f;

// A ring of twelve spokes, for the spinner.
Eng::Sprite* SpinnerRing() {
    // Built once and kept. Points are pushed in pairs, the inner and outer end of a spoke, and the
    // spokes are 30 degrees apart: for i = 3 the pair is (0, 28) and (0, 44). The outer radius of
    // 44 stays within the spinner's half size of 48.
    static Eng::Sprite* ring = [] {
        std::vector<Eng::Vec2> ends;
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 6;
            ends.push_back({28 * std::cos(a), 28 * std::sin(a)});
            ends.push_back({44 * std::cos(a), 44 * std::sin(a)});
        }
        return Eng::Sprite::MakeLines("ui_loading_spinner", ends, 8, kAccent);
    }();
    return ring;
}

// A step gives only its goal unless the caller also sets useFrom and from. With join set it runs
// alongside the step before it instead of after it.
Player::Step Tween(Eng::Object& target, Player::Property property, Eng::Vec3 to, bool join = false) {
    Player::Step step;
    step.target = &target;
    step.property = property;
    step.to = to;
    step.duration = kFadeSeconds;
    step.ease = Eng::Ease::OutCubic;
    step.join = join;
    return step;
}

void BuildLoadingOverlay(Eng::GameObject& root) {
    root.AddComponent<MorvaGames::DontDestroyOnLoadObj>();
    auto* canvas = root.AddComponent<Eng::Canvas>();
    canvas->SetSortingOrder(kOverlaySortingOrder);

    Eng::GameObject* panel = Eng::CreateUIObject("LoadingView", &root.transform());
    auto* rect = panel->transformAs<Eng::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* group = panel->AddComponent<Eng::CanvasGroup>();
    auto* shade = panel->AddComponent<Eng::Image>();
    shade->SetColor(kPanel);
    shade->SetRaycastTarget(true);   // nothing below reacts while a scene loads
    Eng::GameObject* spinner = Element("Spinner", panel->transform(), {96, 96});
    spinner->AddComponent<Eng::Image>()->SetSprite(SpinnerRing());
    spinner->AddComponent<MorvaGames::Core::UINavigator::RotateForever>()->speed = -270.0f;
    // Only the panel starts hidden. The root has to stay active because it holds the controller
    // and the players that bring the panel back.
    panel->SetActive(false);

    auto* scope = root.AddComponent<CommonScope>();
    auto* overlay = root.AddComponent<Velk21::Loading::LoadingUIController>();
    scope->_injectableComponents = {overlay};
    // This is the same group the fade steps target, so the controller and the animations act on
    // one alpha.
    overlay->loadingView = group;

    // In: fade the panel up from clear while the spinner grows in; out: the reverse.
    overlay->inAnim = root.AddComponent<Player>();
    // Alpha is a single number and travels in x; y and z are left at 0.
    Player::Step fadeIn = Tween(*group, Player::Property::CanvasGroupAlpha, {1, 0, 0});
    // The builder never sets the group's alpha or the spinner's scale, so the way in has to state
    // where it starts: alpha 0 and half size. It also makes each showing begin alike.
    fadeIn.useFrom = true;
    fadeIn.from = {0, 0, 0};
    Player::Step growIn = Tween(spinner->transform(), Player::Property::LocalScale, {1, 1, 1}, true);
    growIn.useFrom = true;
    growIn.from = {0.5f, 0.5f, 1};
    // The list takes copies, so the from values must be set before this line.
    overlay->inAnim->steps = {fadeIn, growIn};
    overlay->outAnim = root.AddComponent<Player>();
    overlay->outAnim->steps = {Tween(*group, Player::Property::CanvasGroupAlpha, {0, 0, 0}),
                               Tween(spinner->transform(), Player::Property::LocalScale, {0.5f, 0.5f, 1}, true)};
}
} // namespace

// The start-up controller lists this same key among its persistent objects, after the root
// scope's.
void RegisterLoadingOverlayContent() {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kLoadingOverlayTemplate, &BuildLoadingOverlay);
}

} // namespace Content
