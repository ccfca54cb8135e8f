/*
 * Switches the shared background with the screen's enabled state and plays the entrance. Both ways
 * of entering await a transition and then run PlayEntrance, which finishes with the currency burst
 * check.
 */
#include "src/front_end/home_menu/HomeScreen.h"

#include "src/front_end/common/BGController.h"
#include "src/game_data/holders/CurrencyItemDataHolder.h"

namespace Velk21::HomeMenu {

void HomeScreen::Inject(Eng::DI::IObjectResolver& resolver) {
    _currencyItemDataHolder = resolver.Resolve<CurrencyItemDataHolder>();
}

void HomeScreen::OnEnable() {
    Screen::OnEnable();
    BGController::ActiveBG(true);
}

void HomeScreen::OnDisable() { BGController::ActiveBG(false); }

Eng::Task<void> HomeScreen::OnPushEnter() {
    // The screen may be destroyed during the transition, so afterwards it is reached only through
    // this Ref.
    Eng::Ref<HomeScreen> self(this);
    co_await ScreenView::OnPushEnter();
    if (HomeScreen* screen = self.get()) screen->PlayEntrance();
}

Eng::Task<void> HomeScreen::OnPopEnter() {
    Eng::Ref<HomeScreen> self(this);
    co_await ScreenView::OnPushEnter();
    if (HomeScreen* screen = self.get()) screen->PlayEntrance();
}

void HomeScreen::PlayEntrance() {
    // The holder lives for the run; the completion never needs this screen.
    CurrencyItemDataHolder* holder = _currencyItemDataHolder;
    auto burst = [holder] {
        if (holder) holder->CheckBurstCurrency();
    };
    // Without a sequence there is no completion to wait for, so the check runs immediately instead
    // of being lost.
    if (Eng::AnimationSequencePlayer* player = animationSequencer.get()) player->Play(burst);
    else burst();
}

} // namespace Velk21::HomeMenu
