/*
 * Takes the player from a running battle to the home scene. The button raises an alert, the answer
 * comes back through a callback, and a positive one pops the settings modal and starts a coroutine
 * for the rest. The coroutine waits for the overlay, then the modal, then the scene; an exception
 * from one of these waits is logged and the sequence goes on.
 */
#include "src/battle/hud/IngameSetting.h"

#include "src/core/language/LocaleHelper.h"
#include "src/ui/dialogs/AlertContainer.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/overlays/LoadingUIController.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

#include <exception>
#include <functional>

namespace MorvaGames::Velk21::IngameUICommon {

namespace UI = Core::UINavigator;
using Loading = ::Velk21::Loading::LoadingUIController;

void IngameSetting::Start() {
    if (Eng::Button* b = btnBackToMenu.get()) b->onClick += Eng::Event<>::Handler::Bind(this, &IngameSetting::OnBackToMenu);
}

void IngameSetting::OnBackToMenu() {
    // The callback holds a Ref and checks it, because the answer may come after the settings have
    // been destroyed.
    std::function<void(UI::CallbackStatus)> callback = [self = Eng::Ref<IngameSetting>(this)](UI::CallbackStatus status) {
        if (IngameSetting* setting = self.get()) setting->ConfirmedBackToMenu(status);
    };
    UI::AlertContainer::Alert(kAlertKey, "", LocaleHelper::GetLocale(kWarningKey), std::move(callback), "OK", "Cancel", "");
}

void IngameSetting::ConfirmedBackToMenu(UI::CallbackStatus status) {
    if (status != UI::CallbackStatus::Positive) return;
    // Pop is called here, so the modal starts closing before the overlay is asked for; LoadHome
    // receives the task and waits for it later.
    LoadHome(UI::ModalContainer::Pop()).Forget();
}

Eng::Task<void> IngameSetting::LoadHome(Eng::Task<void> closing) {
    if (Loading* overlay = Loading::Instance()) {
        try {
            co_await overlay->Show();
        } catch (const std::exception& e) {
            Eng::Log::Warning(std::string("[IngameSetting] The loading overlay did not show: ") + e.what());
        }
    }
    // The settings close while the overlay comes in; the load would destroy them mid-close
    // when the overlay is quicker (or missing), so it starts once they are gone.
    try {
        co_await closing;
    } catch (const std::exception& e) {
        Eng::Log::Warning(std::string("[IngameSetting] The settings did not close: ") + e.what());
    }
    try {
        co_await Eng::Assets::LoadSceneAsync(kHomeScene, Eng::LoadSceneMode::Single, true, kScenePriority);
    } catch (const std::exception& e) {
        Eng::Log::Error(std::string("[IngameSetting] The scene \"") + kHomeScene + "\" failed to load: " + e.what());
    }
    // Looked up afresh rather than kept across the waits, since the overlay may have gone in the
    // meantime.
    if (Loading* overlay = Loading::Instance()) overlay->Hide().Forget();
}

} // namespace MorvaGames::Velk21::IngameUICommon
