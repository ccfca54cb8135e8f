#pragma once
#include "src/ui/dialogs/Alert.h"
#include "src/ui/dialogs/detail/BlockOverlay.h"
#include "src/ui/spawning/UIContainer.h"

#include <functional>
#include <memory>
#include <string>

namespace MorvaGames::Core::UINavigator {

// Spawns one-shot alerts by key under itself, over a shared dimming overlay. Alerts are not
// stacked: each call runs its own flow, and several may be open at once over one overlay, which
// stays until the last of them has closed.
class AlertContainer : public UIContainer {
public:
    // Template of the alert overlay, copied under the container when it wakes (optional).
    Eng::Ref<Eng::GameObject> modalBlockOverlayOverride;
    // Seconds of the overlay's fades.
    float durationBlockOverlay = 0.15f;

    // The alert overlay's canvas group; kept from an earlier container that had one, and empty
    // once that container's overlay is destroyed.
    static inline Eng::Ref<Eng::CanvasGroup> modalBlockOverlay;
    // Fade time of the alert overlay: 0.15 until a container wakes, then the last one's.
    static inline float s_durationBlockOverlay = 0.15f;
    // The alert container that woke last.
    static inline Eng::Ref<AlertContainer> Container;

    // Opens an alert with one neutral button (only the positive one with its template label when
    // `buttonNeutral` is empty) and returns at once; the answer is dropped.
    static void Alert(std::string keyModal, std::string title, std::string content, std::string buttonNeutral = "");
    // Opens an alert and returns at once; once it has closed and the overlay has faded out,
    // `callback` (when set) receives the answer.
    static void Alert(std::string keyModal, std::string title, std::string content,
                      std::function<void(CallbackStatus)> callback, std::string buttonPositive = "",
                      std::string buttonNegative = "", std::string buttonNeutral = "");
    // The same, with a callback that runs only when the answer is Positive.
    static void Alert(std::string keyModal, std::string title, std::string content, std::function<void()> callback,
                      std::string buttonPositive = "", std::string buttonNegative = "", std::string buttonNeutral = "");

    // The common body: overlay in, instantiate the key's template under the container, run the
    // alert's Init, release the alert, overlay out, complete with the answer. A template without
    // an Alert answers None at once (its copy released, the error logged, the overlay faded out);
    // an instantiation that fails fades the overlay out and fails the task.
    static Eng::Task<CallbackStatus> SpawnAndInitModal(std::string keyModal, std::string title, std::string content,
                                                       std::string buttonPositive, std::string buttonNegative,
                                                       std::string buttonNeutral);

protected:
    // Registers the container and makes the overlay.
    void Awake() override;

private:
    static Eng::Task<void> RunAlert(std::string keyModal, std::string title, std::string content,
                                    std::string buttonPositive, std::string buttonNegative, std::string buttonNeutral,
                                    std::function<void(CallbackStatus)> onClosed);
    // Alerts open over this container's overlay.
    static inline std::shared_ptr<detail::OverlayUsers> s_open = std::make_shared<detail::OverlayUsers>();
};

} // namespace MorvaGames::Core::UINavigator
