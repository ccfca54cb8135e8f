#pragma once
#include "src/ui/views/EView.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// Base of the game's modals. The modal container spawns it, starts Init and stacks it; the
// caller fills its content right after ModalContainer::Show returns it, before it shows.
class Modal : public EView {
public:
    // The close button (optional); live only once the show has ended.
    Eng::Ref<Eng::Button> closeBtn;
    // The title label (optional).
    Eng::Ref<Eng::Text> titleTxt;

    // Sets a non-empty title, waits one frame, shows the modal and then binds closeBtn to OnClose.
    Eng::Task<void> Init(std::string title);

    // Starts ModalContainer::Pop without waiting. Overrides run this base version.
    virtual void OnClose();
};

} // namespace MorvaGames::Core::UINavigator
