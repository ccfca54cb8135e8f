/*
 * Turns shot-down messages into banners shown one at a time. A message joins a queue; the first
 * one starts a run of fade-in, hold and fade-out, where each step begins when the one before
 * completes. After a banner the next report is taken, or the run stops. _isProcessing stays true
 * for the whole run, so a report that arrives meanwhile waits in the queue and does not start a
 * second banner over the first.
 */
#include "src/battle/hud/IngameToastShotDownEventController.h"

#include "src/core/language/LocaleHelper.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"
#include "src/game_data/report_views/ItemSprites.h"

#include "engine/tween/UITweens.h"

namespace MorvaGames::Velk21::IngameUICommon {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;
using Velk43::Ammunition::ShotDownPayload;

namespace {
constexpr float kFadeIn = 0.2f;
constexpr float kHold = 2.0f;
constexpr float kShortHold = 0.5f; // another report waits
constexpr float kFadeOut = 0.2f;
} // namespace

void IngameToastShotDownEventController::Awake() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<ShotDownPayload>(this, &IngameToastShotDownEventController::OnShotDownEvent), *this);
}

void IngameToastShotDownEventController::OnShotDownEvent(ShotDownPayload data) {
    _shotDataPayloadQueue.push_back(data);
    if (!_isProcessing) EventRun();
}

void IngameToastShotDownEventController::EventRun() {
    if (_shotDataPayloadQueue.empty()) return;
    _isProcessing = true;
    // A copy, because the pop below destroys the queue's element while the text and colour still
    // need the report.
    const ShotDownPayload data = _shotDataPayloadQueue.front();
    if (inventoryItemDataConfig) {
        const SpriteKey key = data.IsEnemyReport
                                  ? inventoryItemDataConfig->GetSpriteEnemy(static_cast<IDEnemyInventoryItem>(data.IDInventory))
                                  : inventoryItemDataConfig->GetSpriteAlly(static_cast<IDInventoryItem>(data.IDInventory));
        Eng::Sprite* sprite = ItemSprites::Get(key);
        if (Eng::Image* icon = sprIcon.get(); icon && sprite) icon->SetSprite(sprite);
    }
    // The report leaves the queue before its banner fades in, so a queue that is not empty later
    // means that another report is waiting.
    _shotDataPayloadQueue.pop_front();
    if (Eng::Text* text = txtContent.get()) text->SetText(LocaleHelper::GetLocale(data.IsEnemyReport ? kEnemyKey : kAllyKey));
    if (Eng::Image* background = imgBackground.get()) background->SetColor(data.IsEnemyReport ? colorEnemy : colorAlly);
    Eng::CanvasGroup* group = toastView.get();
    if (!group) {
        // Without a banner there is no fade to wait for: Finished takes the next report at once,
        // and the queue drains within this call.
        Finished();
        return;
    }
    Eng::Tween::DOFade(*group, 1.0f, kFadeIn)
        .SetLink(Eng::Ref<Eng::Object>(this))
        .OnComplete([view = Eng::Ref<IngameToastShotDownEventController>(this)] {
            if (auto* v = view.get()) v->HoldAndFadeOut();
        });
}

void IngameToastShotDownEventController::HoldAndFadeOut() {
    Eng::CanvasGroup* group = toastView.get();
    if (!group) {
        Finished();
        return;
    }
    // Chosen when the hold begins: two guns down in one frame give the first banner the short
    // hold, since the second report is queued only after the first banner has started.
    const float hold = _shotDataPayloadQueue.empty() ? kHold : kShortHold;
    // The hold is the fade-out's delay. A lone banner takes 0.2 + 2 + 0.2 = 2.4 s, one with a
    // report already waiting 0.2 + 0.5 + 0.2 = 0.9 s; a report that arrives during the hold does
    // not shorten it.
    Eng::Tween::DOFade(*group, 0.0f, kFadeOut)
        .SetDelay(hold)
        .SetLink(Eng::Ref<Eng::Object>(this))
        .OnComplete([view = Eng::Ref<IngameToastShotDownEventController>(this)] {
            if (auto* v = view.get()) v->Finished();
        });
}

void IngameToastShotDownEventController::Finished() {
    if (!_shotDataPayloadQueue.empty()) {
        EventRun();
        return;
    }
    _isProcessing = false;
}

} // namespace MorvaGames::Velk21::IngameUICommon
