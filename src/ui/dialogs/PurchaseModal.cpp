/*
 * Lets the player choose a pack count and reports the confirmed number once. Waking creates the
 * single completion source and connects the counter and the confirm button; counter changes
 * rewrite the amount and price texts. Init stores the pack size, price and unit, shows the dialog
 * and suspends until BuyClick, Close or destruction settles the source.
 */
#include "src/ui/dialogs/PurchaseModal.h"

#include "engine/l10n/Format.h"
#include "engine/tasks/Scheduler.h"

namespace MorvaGames::Core::UINavigator {

void PurchaseModal::Awake() {
    EView::Awake();
    _callbackStatus = Eng::CompletionSource<CallbackStatus>();
    // Connected before SetValue below, so a change raised by that call would not be missed. Pack
    // size and price are still 0 then; Init rewrites the texts with the real ones.
    if (buyCountPack)
        buyCountPack->AddListener(Eng::Delegate<void(int32_t)>::Bind(this, &PurchaseModal::OnChangeBuyCount));
    if (confirmBtn) confirmBtn->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &PurchaseModal::BuyClick));
    if (buyCountPack) buyCountPack->SetValue(1);
}

void PurchaseModal::OnDestroy() {
    EView::OnDestroy();
    _callbackStatus.TrySetCanceled();
}

void PurchaseModal::OnChangeBuyCount(int32_t count) {
    // Widened before multiplying, as the product can exceed 32 bits: 50000 packs of 50000 make
    // 2500000000, above the int32_t limit of 2147483647. Three packs of 50 read "x150".
    if (txtAmountItem) txtAmountItem->SetText(Eng::Format("x{0}", static_cast<int64_t>(count) * _pack));
    SetupTextCost(count);
}

void PurchaseModal::SetupTextCost(int32_t count) {
    if (txtCost) txtCost->SetText(Eng::Format("{0} {1}", static_cast<int64_t>(count) * _cost, _nameUnit));
}

void PurchaseModal::InitButton(std::string buttonConfirm) {
    if (!buttonConfirm.empty() && confirmTxt) confirmTxt->SetText(std::move(buttonConfirm));
}

void PurchaseModal::BuyClick() {
    const int32_t packs = buyCountPack ? buyCountPack->Value() : 1;
    // Never report a purchase of nothing: the dialog stays open.
    if (packs < 1) return;
    // Without this a click after the answer could change the amount before Init passes it to the
    // callback.
    if (_callbackStatus.IsCompleted()) return;
    _buyAmountPack = packs;
    _callbackStatus.TrySetResult(CallbackStatus::Positive);
}

void PurchaseModal::Close() { _callbackStatus.TrySetResult(CallbackStatus::Neutral); }

Eng::Task<void> PurchaseModal::Init(std::string id, std::string title, std::string description,
                                    Eng::Ref<Eng::Sprite> iconItem, int32_t pack, int32_t cost,
                                    Eng::Ref<Eng::Sprite> unitIcon, std::string nameUnit, std::string buttonConfirm,
                                    BuyCallback callback, int32_t maxPack) {
    if (!title.empty() && titleTxt) titleTxt->SetText(title);
    if (!description.empty() && descriptionTxt) descriptionTxt->SetText(description);
    if (itemImage) itemImage->SetSprite(iconItem.get());
    if (iconUnit) iconUnit->SetSprite(unitIcon.get());

    // Stored before OnChangeBuyCount below, which computes both texts from these fields.
    _nameUnit = std::move(nameUnit);
    _pack = pack;
    _cost = cost;
    if (buyCountPack) {
        buyCountPack->SetMaxValue(maxPack);
        // A limit of one pack leaves nothing to choose, so the counter is hidden, though its value
        // is still what BuyClick reads.
        if (maxPack == 1) buyCountPack->gameObject().SetActive(false);
    }
    // The texts show the counter's own value, so what the player reads is what a confirm
    // reports (the counter may have woken after this dialog and reset itself to its minimum).
    OnChangeBuyCount(buyCountPack ? buyCountPack->Value() : 1);
    InitButton(std::move(buttonConfirm));

    co_await Eng::Tasks::NextFrame();
    co_await OnShow();

    const CallbackStatus answer = co_await _callbackStatus.GetTask();
    // Runs before the hide, so an exception from the callback leaves Init with the dialog still
    // shown; ShowSequence catches it and releases the instance.
    if (answer == CallbackStatus::Positive && callback) callback(_buyAmountPack, id);
    co_await OnHide();
}

} // namespace MorvaGames::Core::UINavigator
