/*
 * Ties a screen's back buttons to the shared stack's pop.
 */
#include "src/ui/screens/Screen.h"

#include "src/ui/screens/ScreenContainer.h"

namespace MorvaGames::Core::UINavigator {

namespace {
void BindBackButtons(Screen& screen) {
    for (auto& button : screen.btnsBack)
        if (Eng::Button* b = button.get()) b->onClick.AddListener(Eng::Delegate<void()>::Bind(&screen, &Screen::OnBack));
}
} // namespace

Eng::Task<void> Screen::Initialize() {
    // The base goes first, so no button bound here can pop the stack while it is still
    // initialising.
    co_await ScreenView::Initialize();
    BindBackButtons(*this);
}

void Screen::OnBack() { ScreenContainer::Pop().Forget(); }

} // namespace MorvaGames::Core::UINavigator
