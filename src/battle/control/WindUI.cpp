/*
 * Turns wind messages into a number and a cross-fade between three images, with SwapTo running
 * when the fade-out finishes.
 */
#include "src/battle/control/WindUI.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/GameObject.h"
#include "engine/tween/UITweens.h"

#include <cstdlib>
#include <string>

namespace Velk21::GameBattleController {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

namespace {
constexpr float kFade = 0.2f;
}

void WindUI::Awake() {
    // Gives the first wind message an image to fade out.
    _currentWindSprite = sprWindZero;
    DisposableExtensions::DisposeOnDestroy(MorvaPipe::Subscriber<WindForceChangePayload>(this, &WindUI::OnWindUpdate),
                                           *this);
}

void WindUI::OnWindUpdate(WindForceChangePayload payload) {
    // Widened to 64 bits first, because the absolute value of the lowest 32-bit number does not
    // fit in 32 bits.
    if (auto* text = txtPowerWind.get()) text->SetText(std::to_string(std::abs(static_cast<int64_t>(payload.Force))));
    _currentWindForce = payload.Force;
    const int32_t force = payload.Force;
    if (auto* shown = _currentWindSprite.get()) {
        Eng::Tween::DOFade(*shown, 0.0f, kFade).SetLink(Eng::Ref<Eng::Object>(this)).OnComplete(
            [ui = Eng::Ref<WindUI>(this), force] {
                if (auto* u = ui.get()) u->SwapTo(force);
            });
    } else {
        SwapTo(force);
    }
}

void WindUI::SwapTo(int32_t force) {
    if (auto* old = _currentWindSprite.get()) old->gameObject().SetActive(false);
    // A change from 2 to 3 picks the same image again, which is hidden, reshown and faded back in.
    _currentWindSprite = force > 0 ? sprWindRight : (force < 0 ? sprWindLeft : sprWindZero);
    if (auto* next = _currentWindSprite.get()) {
        next->gameObject().SetActive(true);
        Eng::Tween::DOFade(*next, 1.0f, kFade).SetLink(Eng::Ref<Eng::Object>(this));
    }
}

} // namespace Velk21::GameBattleController
