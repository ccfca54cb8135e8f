#pragma once
#include "src/ui/dialogs/PurchaseModal.h"
#include "src/ui/spawning/UIContainer.h"

#include "engine/ui/Canvas.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// Opens the buy-packs dialog over a shared shade, waits for its answer and releases it. A
// request less than timeIntervalPush (fixed-step clock) after the last accepted one is dropped,
// unless the dialog of that request has already closed.
class PurchaseModalContainer : public UIContainer {
public:
    // The shade's template; optional (the dialog then works without a shade).
    Eng::Ref<Eng::GameObject> modalBlockOverlayOverride;

    static constexpr float s_durationBlockOverlay = 0.15f;
    static constexpr float timeIntervalPush = 0.25f;

    // Starts the dialog's whole life without waiting; see PurchaseModal::Init for the arguments.
    static void Show(std::string keyModal, std::string id, std::string title, Eng::Ref<Eng::Sprite> unitIcon,
                     int32_t pack, int32_t cost, std::string nameUnit, std::string description,
                     Eng::Ref<Eng::Sprite> itemIcon, PurchaseModal::BuyCallback callback, std::string buttonConfirm,
                     int32_t maxPack);

    // The container that woke last.
    static PurchaseModalContainer* Container();
    // The canvas group of the shade instance, or nullptr.
    static Eng::CanvasGroup* modalBlockOverlay();
    // Fixed-step time of the last accepted request (-2 * timeIntervalPush when none is pending).
    static float currentTime();

protected:
    void Awake() override;

private:
    static Eng::Task<void> ShowSequence(std::string keyModal, std::string id, std::string title,
                                        Eng::Ref<Eng::Sprite> unitIcon, int32_t pack, int32_t cost,
                                        std::string nameUnit, std::string description, Eng::Ref<Eng::Sprite> itemIcon,
                                        PurchaseModal::BuyCallback callback, std::string buttonConfirm,
                                        int32_t maxPack);
    static Eng::Task<void> FadeShadeOut();
};

} // namespace MorvaGames::Core::UINavigator
