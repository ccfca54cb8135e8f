#pragma once
#include "src/ui/dialogs/CallbackStatus.h"
#include "src/ui/views/EView.h"
#include "src/ui/widgets/NumberStepper.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <functional>
#include <string>

namespace MorvaGames::Core::UINavigator {

// The dialog in which the player picks how many packs of one item to buy. It only reports the
// number of packs; the caller's callback pays and delivers them.
class PurchaseModal : public EView {
public:
    // Receives (number of packs, id) when the player confirms.
    using BuyCallback = std::function<void(int32_t, std::string)>;

    Eng::Ref<Eng::Text> titleTxt;
    Eng::Ref<Eng::Text> descriptionTxt;
    Eng::Ref<Eng::Image> itemImage;
    // "x{0}": packs times items per pack.
    Eng::Ref<Eng::Text> txtAmountItem;
    // The pack counter.
    Eng::Ref<NumberStepper> buyCountPack;
    Eng::Ref<Eng::Button> confirmBtn;
    Eng::Ref<Eng::Text> confirmTxt;
    // "{0} {1}": packs times the price per pack, and the currency label.
    Eng::Ref<Eng::Text> txtCost;
    Eng::Ref<Eng::Image> iconUnit;

    // Fills the dialog, shows it one frame later, waits for the answer (calling `callback`
    // with the packs and `id` on a confirm) and hides it; completes once hidden.
    Eng::Task<void> Init(std::string id, std::string title, std::string description, Eng::Ref<Eng::Sprite> iconItem,
                         int32_t pack, int32_t cost, Eng::Ref<Eng::Sprite> unitIcon, std::string nameUnit,
                         std::string buttonConfirm, BuyCallback callback, int32_t maxPack);

    // Rewrites the amount and the price for `count` packs.
    virtual void OnChangeBuyCount(int32_t count);
    // Rewrites the price for `count` packs.
    virtual void SetupTextCost(int32_t count);
    // A non-empty label replaces the confirm button's template label.
    virtual void InitButton(std::string buttonConfirm);
    // Answers Neutral (bound to the template's close button).
    virtual void Close();
    // Confirms the counter's packs (answers Positive); a count below one pack is not confirmed.
    void BuyClick();

    // The packs confirmed by the answer.
    int32_t BuyAmountPack() const { return _buyAmountPack; }

protected:
    void Awake() override;
    // A dialog destroyed before its answer (with its scene) ends its flow as cancelled.
    void OnDestroy() override;

private:
    Eng::CompletionSource<CallbackStatus> _callbackStatus;
    int32_t _buyAmountPack = 0;
    int32_t _pack = 0;
    std::string _nameUnit;
    int32_t _cost = 0;
};

} // namespace MorvaGames::Core::UINavigator
