#pragma once
// The one full-screen loading overlay of the run. Callers await Show(), load a scene, then call
// Hide(). From the third finished show of the run on, each show also asks for an interstitial.
#include "src/core/ads/InterstitialAdsController.h"
#include "src/core/pool/MonoSingleton.h"

#include "engine/anim/AnimationSequencePlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/di/Container.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"

#include <cstdint>
#include <memory>

namespace Velk21::Loading {

class LoadingUIController : public MorvaGames::MonoSingleton<LoadingUIController>, public Eng::DI::IInjectable {
public:
    // The show that first asks for an interstitial.
    static constexpr int32_t kFirstShowWithAd = 3;

    // Editor data: the overlay panel, its two sequences and the three clips.
    Eng::Ref<Eng::CanvasGroup> loadingView;
    Eng::Ref<Eng::AnimationSequencePlayer> inAnim;
    Eng::Ref<Eng::AnimationSequencePlayer> outAnim;
    Eng::Ref<Eng::AudioClip> transitionAudio;
    Eng::Ref<Eng::AudioClip> closeAudio;
    Eng::Ref<Eng::AudioClip> openAudio;

    // Plays the transition sound, activates the panel and completes once the in-animation has
    // finished; that show is then counted, and from the third on the interstitial controller is
    // asked to show an ad (it alone decides whether one shows). Without an in-animation the
    // show fails and is not counted.
    Eng::Task<void> Show();
    // Plays the out-animation and completes once it has finished and the panel is inactive.
    Eng::Task<void> Hide();
    // Each plays its clip once as a sound effect (for the sequences' own events).
    void PlayTransitionAudio();
    void PlayOpenAudio();
    void PlayCloseAudio();

    // The shows whose in-animation has finished, for the whole run.
    int32_t LoadingCount() const { return _loadingCount; }

    void Inject(Eng::DI::IObjectResolver& resolver) override;

private:
    std::shared_ptr<MorvaGames::IAA::Admob::InterstitialAdsController> _interstitialAdsController;
    int32_t _loadingCount = 0;
};

} // namespace Velk21::Loading
