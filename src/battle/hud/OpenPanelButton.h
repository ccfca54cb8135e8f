#pragma once
#include "src/battle/hud/InGamePanelType.h"

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace MorvaGames::Velk21::IngameUICommon {

// Opens and closes one panel of the battle screen: its open button toggles the panel, each of
// its close buttons hides it.
class OpenPanelButton : public Eng::Behaviour {
public:
    InGamePanelType panelType = InGamePanelType::None;
    Eng::Ref<Eng::Button> buttonOpen;
    std::vector<Eng::Ref<Eng::Button>> buttonClose;
    Eng::Ref<Eng::CanvasGroup> view; // the panel
    bool isShowOnInit = false;

    // Shows (activates) or hides (deactivates) the panel and remembers which.
    void ShowPanel(bool isShow);
    // Toggle the panel.
    void OnClickOpen();
    void ClickOpen();
    // Hides the panel.
    void OnClosePanel();

    bool IsShow() const { return _isShow; }

protected:
    // Takes isShowOnInit (showing the panel when it is true, leaving it as placed otherwise) and
    // binds the buttons.
    void Start() override;

private:
    bool _isShow = false;
};

} // namespace MorvaGames::Velk21::IngameUICommon
