#include "src/battle/control/CallArtilleryEventView.h"

#include "src/core/language/LocaleHelper.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/tween/UITweens.h"

namespace MorvaGames::Velk21::GameBattleController {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

namespace {
constexpr float kFadeIn = 0.2f;
constexpr float kBlink = 0.3f;
constexpr float kHold = 2.0f;
constexpr float kShortHold = 0.5f; // another call waits
constexpr float kFadeOut = 0.2f;
} // namespace

void CallArtilleryEventView::Awake() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<CallArtilleryPayload>(this, &CallArtilleryEventView::OnShotDownEvent), *this);
}

void CallArtilleryEventView::OnShotDownEvent(CallArtilleryPayload data) {
    _shotDataPayloadQueue.push_back(data);
    if (!_isProcessing) EventRun();
}

void CallArtilleryEventView::EventRun() {
    if (_shotDataPayloadQueue.empty()) return;
    _isProcessing = true;
    const CallArtilleryPayload data = _shotDataPayloadQueue.front();
    _shotDataPayloadQueue.pop_front();
    if (auto* text = txtContent.get())
        text->SetText(LocaleHelper::GetLocale(data.IsAlly ? "ally_artillery_alert" : "enemy_artillery_alert"));
    if (auto* background = imgBackground.get()) background->SetColor(data.IsAlly ? colorAlly : colorEnemy);
    Eng::CanvasGroup* group = toastView.get();
    if (!group) {
        Finished();
        return;
    }
    Eng::Sequence::Create()
        .Append(Eng::Tween::DOFade(*group, 1.0f, kFadeIn))
        .Append(Eng::Tween::DOFade(*group, 0.5f, kBlink))
        .Append(Eng::Tween::DOFade(*group, 1.0f, kBlink))
        .Append(Eng::Tween::DOFade(*group, 0.5f, kBlink))
        .Append(Eng::Tween::DOFade(*group, 1.0f, kBlink))
        .SetLink(Eng::Ref<Eng::Object>(this))
        .OnComplete([view = Eng::Ref<CallArtilleryEventView>(this)] {
            if (auto* v = view.get()) v->HoldAndFadeOut();
        });
}

void CallArtilleryEventView::HoldAndFadeOut() {
    Eng::CanvasGroup* group = toastView.get();
    if (!group) {
        Finished();
        return;
    }
    const float hold = _shotDataPayloadQueue.empty() ? kHold : kShortHold;
    Eng::Tween::DOFade(*group, 0.0f, kFadeOut)
        .SetDelay(hold)
        .SetLink(Eng::Ref<Eng::Object>(this))
        .OnComplete([view = Eng::Ref<CallArtilleryEventView>(this)] {
            if (auto* v = view.get()) v->Finished();
        });
}

void CallArtilleryEventView::Finished() {
    if (!_shotDataPayloadQueue.empty()) {
        EventRun();
        return;
    }
    _isProcessing = false;
}

} // namespace MorvaGames::Velk21::GameBattleController
