/*
 * Awake subscribes the click handler and sets the coming-soon mark once; each press then reads
 * buttonFeatureType afresh, so a type changed after Awake changes what the press does but not the
 * mark.
 */
#include "src/game_data/report_views/ButtonFeature.h"

#include "src/core/language/LocaleHelper.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/overlays/MonoToast.h"
#include "src/ui/screens/ScreenContainer.h"

using MorvaGames::Core::UINavigator::ModalContainer;
using MorvaGames::Core::UINavigator::MonoToast;
using MorvaGames::Core::UINavigator::ScreenContainer;

void ButtonFeature::Awake() {
    if (btnFeature) btnFeature->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &ButtonFeature::OnClickButton));
    if (comingSoonObject) comingSoonObject->SetActive(buttonFeatureType == ButtonFeatureType::ComingSoon);
}

void ButtonFeature::OnClickButton() {
    switch (buttonFeatureType) {
    case ButtonFeatureType::Modal: ModalContainer::Show(keyFeatureUI, "").Forget(); return;
    case ButtonFeatureType::Screen: ScreenContainer::Push(keyFeatureUI).Forget(); return;
    // ComingSoon lands here together with any number outside the enum, such as 7, so bad editor
    // data still gives the player a toast.
    default:
        MonoToast::ShowToast("prefab_toast_default", MorvaGames::LocaleHelper::GetLocale("coming_soon_str"), 1.5f)
            .Forget();
        return;
    }
}
