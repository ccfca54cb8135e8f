#pragma once
#include "src/ui/screens/Screen.h"

#include "engine/anim/AnimationSequencePlayer.h"
#include "engine/di/Container.h"

class CurrencyItemDataHolder;

namespace Velk21::HomeMenu {

// The home screen ("main_home_screen"): shows the shared background while enabled, and each time
// it enters (pushed or uncovered) plays its entrance and then lets the coin counters fly what was
// earned since the last check.
class HomeScreen : public MorvaGames::Core::UINavigator::Screen, public Eng::DI::IInjectable {
public:
    // The entrance sequence.
    Eng::Ref<Eng::AnimationSequencePlayer> animationSequencer;
    // Injected.
    CurrencyItemDataHolder* _currencyItemDataHolder = nullptr;

    void Inject(Eng::DI::IObjectResolver& resolver) override;

    using Screen::OnPopEnter;
    using Screen::OnPushEnter;
    // The push-enter transition, then the entrance; the burst check when the entrance completes.
    Eng::Task<void> OnPushEnter() override;
    // Returning to the screen plays the same push-enter transition and entrance.
    Eng::Task<void> OnPopEnter() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayEntrance();
};

} // namespace Velk21::HomeMenu
