/*
 * Sets a modal's title, shows the view and only then connects its close button, whose click starts
 * a pop of the container's stack.
 */
#include "src/ui/dialogs/Modal.h"

#include "src/ui/dialogs/ModalContainer.h"

#include "engine/tasks/Scheduler.h"

namespace MorvaGames::Core::UINavigator {

namespace {
void BindClose(Modal& modal) {
    if (Eng::Button* close = modal.closeBtn.get())
        close->onClick.AddListener(Eng::Delegate<void()>::Bind(&modal, &Modal::OnClose));
}
} // namespace

Eng::Task<void> Modal::Init(std::string title) {
    if (!title.empty())
        if (Eng::Text* label = titleTxt.get()) label->SetText(title);
    co_await Eng::Tasks::NextFrame();
    co_await OnShow();
    // Binding last means a click during the show transition cannot start a pop.
    BindClose(*this);
}

void Modal::OnClose() { ModalContainer::Pop().Forget(); }

} // namespace MorvaGames::Core::UINavigator
