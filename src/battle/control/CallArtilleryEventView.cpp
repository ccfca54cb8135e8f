/*
 * Shows queued artillery calls on a banner, one at a time. A new call starts a run if none is
 * active; the run sets text and colour, blinks, holds and fades, and then either takes the next
 * call or clears the processing flag. The completion of each tween drives the next step, so the
 * flag stays set from the first call until the queue is drained.
 */
#include "src/battle/control/CallArtilleryEventView.h"

#include "src/core/language/LocaleTables.h"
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
    // During a run the call only waits in the queue, and Finished picks it up.
    if (!_isProcessing) EventRun();
}

void CallArtilleryEventView::EventRun() {
    if (_shotDataPayloadQueue.empty()) return;
    _isProcessing = true;
    const CallArtilleryPayload data = _shotDataPayloadQueue.front();
    _shotDataPayloadQueue.pop_front();
    if (auto* text = txtContent.get()) text->SetText(AlertText(data.IsAlly));
    if (auto* background = imgBackground.get()) background->SetColor(data.IsAlly ? colorAlly : colorEnemy);
    Eng::CanvasGroup* group = toastView.get();
    if (!group) {
        // Without a banner no tween would call back, so the run is closed here and the queue still
        // drains.
        Finished();
        return;
    }
    // The blink lasts 0.2 + 4 x 0.3 = 1.4 s and ends at full alpha, where the hold takes over.
    Eng::Sequence::Create()
        .Append(Eng::Tween::DOFade(*group, 1.0f, kFadeIn))
        .Append(Eng::Tween::DOFade(*group, 0.5f, kBlink))
        .Append(Eng::Tween::DOFade(*group, 1.0f, kBlink))
        .Append(Eng::Tween::DOFade(*group, 0.5f, kBlink))
        .Append(Eng::Tween::DOFade(*group, 1.0f, kBlink))
        .SetLink(Eng::Ref<Eng::Object>(this))
        .OnComplete([view = Eng::Ref<CallArtilleryEventView>(this)] {
            // The callback goes through a reference instead of a captured this, because the view
            // may be destroyed before the blink ends.
            if (auto* v = view.get()) v->HoldAndFadeOut();
        });
}

void CallArtilleryEventView::HoldAndFadeOut() {
    Eng::CanvasGroup* group = toastView.get();
    if (!group) {
        Finished();
        return;
    }
    // Decided once, when the blink ends: a call that comes later, during the hold, does not
    // shorten it. A whole banner takes 1.4 + 2 + 0.2 = 3.6 s, or 2.1 s when a call already waits.
    const float hold = _shotDataPayloadQueue.empty() ? kHold : kShortHold;
    Eng::Tween::DOFade(*group, 0.0f, kFadeOut)
        .SetDelay(hold)
        .SetLink(Eng::Ref<Eng::Object>(this))
        .OnComplete([view = Eng::Ref<CallArtilleryEventView>(this)] {
            if (auto* v = view.get()) v->Finished();
        });
}

const std::string& CallArtilleryEventView::AlertText(bool ally) {
    Eng::LocalizedString& alert = ally ? _allyAlert : _enemyAlert;
    // Copies of the view share no handlers, so each one starts tracking at its own first banner.
    if (alert.StringChanged.count() == 0) {
        // Table and entry must be set before the handler is added, because adding it delivers the
        // text at once and the first banner returns that text below.
        alert.TableReference = LocaleTables::Common;
        alert.TableEntryReference = ally ? "ally_artillery_alert" : "enemy_artillery_alert";
        // Called at once with the current text, and again after each change of language.
        alert.StringChanged += ally ? Eng::LocalizedString::Handler::Bind(this, &CallArtilleryEventView::OnAllyAlertText)
                                    : Eng::LocalizedString::Handler::Bind(this, &CallArtilleryEventView::OnEnemyAlertText);
    }
    return ally ? _allyAlertText : _enemyAlertText;
}

void CallArtilleryEventView::Finished() {
    if (!_shotDataPayloadQueue.empty()) {
        EventRun();
        return;
    }
    _isProcessing = false;
}

} // namespace MorvaGames::Velk21::GameBattleController
