#pragma once
#include "src/ui/dialogs/Modal.h"
#include "src/ui/dialogs/detail/BlockOverlay.h"
#include "src/ui/spawning/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

namespace MorvaGames::Core::UINavigator {

// Spawns modals by key under itself and keeps the process-wide modal stack, over a shared
// dimming overlay. Show, Pop and the flows interleave at their awaits.
class ModalContainer : public UIContainer {
public:
    // Template of the overlay, copied under the container when it wakes (optional).
    Eng::Ref<Eng::GameObject> modalBlockOverlay;
    // Seconds of the overlay's fades.
    float durationBlockOverlay = 0.15f;

    // The modal stack, bottom first; replaced by an empty one whenever a modal container wakes.
    static inline std::vector<Eng::Ref<Modal>> stackModal;
    // The overlay's canvas group; kept from an earlier container that had one, and empty once
    // that container's overlay is destroyed.
    static inline Eng::Ref<Eng::CanvasGroup> s_modalBlockOverlay;
    // Fade time of the overlay: 0.15 until a container wakes, then the last one's.
    static inline float s_durationBlockOverlay = 0.15f;
    // The modal container that woke last.
    static inline Eng::Ref<ModalContainer> Container;

    // Runs SpawnAndInitModal: completes with the new modal while it is still transparent (it
    // shows after one frame and its show transition).
    static Eng::Task<Modal*> Show(std::string keyModal, std::string title = "");
    // Takes the top modal off the stack at once, awaits its hide and releases it; when no modal
    // is left, fades the overlay out and deactivates it.
    static Eng::Task<void> Pop();
    // Starts the overlay's fade in, instantiates the key's template under the container, starts
    // the modal's Init and stacks it. On a failure (the key cannot be instantiated, the template
    // has no Modal) the overlay fades out again, a stray copy is released, nothing is stacked and
    // the task fails with the error.
    static Eng::Task<Modal*> SpawnAndInitModal(std::string keyModal, std::string title);

protected:
    // Registers the container, starts an empty stack and makes the overlay.
    void Awake() override;

private:
    // Shows still being spawned: the overlay stays while one is on its way.
    static inline std::shared_ptr<detail::OverlayUsers> s_showing = std::make_shared<detail::OverlayUsers>();
};

} // namespace MorvaGames::Core::UINavigator
