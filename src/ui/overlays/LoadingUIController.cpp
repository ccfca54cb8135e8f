/*
 * Turns the callbacks of the two sequence players into awaitable steps: each step creates a
 * completion source, completes it from the player's callback and awaits its task. The count of
 * finished shows lives on the controller and decides when an ad is requested.
 */
#include "src/ui/overlays/LoadingUIController.h"

#include "src/core/sound/SoundManager.h"

#include "engine/core/GameObject.h"

#include <stdexcept>

namespace Velk21::Loading {

using MorvaGames::IAA::Admob::InterstitialAdsController;

void LoadingUIController::Inject(Eng::DI::IObjectResolver& resolver) {
    _interstitialAdsController = resolver.ResolveShared<InterstitialAdsController>();
}

Eng::Task<void> LoadingUIController::Show() {
    SoundManager::PlayAudioSFX(transitionAudio.get());
    if (!inAnim) throw std::logic_error("LoadingUIController: no in-animation");
    Eng::CompletionSource<bool> done;
    if (loadingView) loadingView->gameObject().SetActive(true);
    // The callback completes its own copy of `done`, which resumes the await below.
    inAnim->Play([done]() mutable { done.TrySetResult(true); });
    co_await done.GetTask();
    ++_loadingCount;
    // The count is raised first: the first two shows leave it at 1 and 2 and request nothing, the
    // third makes it 3 and asks. Without a resolved controller the request is skipped.
    if (_loadingCount >= kFirstShowWithAd && _interstitialAdsController) _interstitialAdsController->ShowAd();
}

Eng::Task<void> LoadingUIController::Hide() {
    if (!outAnim) throw std::logic_error("LoadingUIController: no out-animation");
    Eng::CompletionSource<bool> done;
    Eng::Ref<Eng::CanvasGroup> view = loadingView;
    outAnim->Play([done, view]() mutable {
        // The panel goes inactive before the result is set, so whoever awaits Hide() finds it
        // already hidden.
        if (view) view->gameObject().SetActive(false);
        done.TrySetResult(true);
    });
    co_await done.GetTask();
}

void LoadingUIController::PlayTransitionAudio() { SoundManager::PlayAudioSFX(transitionAudio.get()); }
void LoadingUIController::PlayOpenAudio() { SoundManager::PlayAudioSFX(openAudio.get()); }
void LoadingUIController::PlayCloseAudio() { SoundManager::PlayAudioSFX(closeAudio.get()); }

} // namespace Velk21::Loading
