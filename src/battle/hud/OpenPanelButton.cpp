/*
 * Keeps a shown flag and the panel's active state in step by sending each button press, and
 * ClickOpen for outside callers, through ShowPanel.
 */
#include "src/battle/hud/OpenPanelButton.h"

#include "engine/core/GameObject.h"

namespace MorvaGames::Velk21::IngameUICommon {

void OpenPanelButton::Start() {
    // When isShowOnInit is false the panel is not touched, so it should be placed inactive;
    // otherwise the first press of the open button shows what is already visible.
    _isShow = isShowOnInit;
    if (_isShow) ShowPanel(true);
    if (Eng::Button* b = buttonOpen.get()) b->onClick += Eng::Event<>::Handler::Bind(this, &OpenPanelButton::OnClickOpen);
    for (auto& close : buttonClose)
        if (Eng::Button* b = close.get()) b->onClick += Eng::Event<>::Handler::Bind(this, &OpenPanelButton::OnClosePanel);
}

void OpenPanelButton::ShowPanel(bool isShow) {
    _isShow = isShow;
    if (Eng::CanvasGroup* panel = view.get()) panel->gameObject().SetActive(isShow);
}

void OpenPanelButton::OnClickOpen() { ShowPanel(!_isShow); }

void OpenPanelButton::ClickOpen() { ShowPanel(!_isShow); }

void OpenPanelButton::OnClosePanel() { ShowPanel(false); }

} // namespace MorvaGames::Velk21::IngameUICommon
