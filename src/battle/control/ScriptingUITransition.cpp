/*
 * Reacts to the message a starting phase publishes by playing a banner as a coroutine that nobody
 * waits for. For the combined kind the banner also acts as the timer: its end sends the
 * force-complete message that a running ScriptingController handles.
 */
#include "src/battle/control/ScriptingUITransition.h"

#include "src/core/language/LocaleHelper.h"
#include "src/core/language/LocaleTables.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"
#include "src/core/sound/SoundManager.h"

#include "engine/tasks/Scheduler.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <string>

namespace Velk21::GameBattleController {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void ScriptingUITransition::Awake() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<ScriptingRunningPayload>(this, &ScriptingUITransition::OnScriptingRunning), *this);
}

void ScriptingUITransition::OnScriptingRunning(ScriptingRunningPayload payload) {
    ShowTransition(payload.ScriptingType).Forget();
}

Eng::Task<void> ScriptingUITransition::ShowTransition(ScriptingType type) {
    Eng::CanvasGroup* banner = uiTransition.get();
    if (!banner) co_return;
    // The locale key is built from the type's number, so Offensive looks up the key made with 2.
    if (Eng::Text* label = txtText.get())
        label->SetText(MorvaGames::LocaleHelper::GetLocale(
            fmt::format(fmt::runtime(MorvaGames::LocaleTables::ScriptingKey), static_cast<int32_t>(type))));
    // Made transparent before activation so that it does not flash at full opacity.
    banner->SetAlpha(0.0f);
    banner->gameObject().SetActive(true);
    SoundManager::PlayAudioSFX(sfxTransition.get());
    // The banner can be destroyed during the waits below, so it is reached through this reference
    // afterwards and checked again.
    Eng::Ref<Eng::CanvasGroup> bannerRef(banner);
    Eng::Ref<Eng::RectTransform> area(gameObject().transformAs<Eng::RectTransform>());
    try {
        if (animIn) co_await animIn->Excute(bannerRef.get(), area.get());
        co_await Eng::Tasks::DelaySeconds(durationShow);
        if (animOut && bannerRef) co_await animOut->Excute(bannerRef.get(), area.get());
    } catch (...) {
        // A failed or cancelled animation must not leave the banner on screen; the exception is
        // then passed on.
        if (Eng::CanvasGroup* b = bannerRef.get()) b->gameObject().SetActive(false);
        throw;
    }
    if (Eng::CanvasGroup* b = bannerRef.get()) b->gameObject().SetActive(false);
    if (type == ScriptingType::OffensiveWithArtillery) MorvaPipe::Publish(ScriptingForceCompletePayload{true});
}

} // namespace Velk21::GameBattleController
