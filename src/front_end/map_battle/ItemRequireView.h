#pragma once
#include "src/front_end/map_battle/IGamePurchaseProcessor.h"
#include "src/game_data/records/Catalogues.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <memory>
#include <string>

namespace Velk21::MapBattle {

// One required item of the ready screen: owned against required, and a top-up on tap.
class ItemRequireView : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // The most packs one top-up buys.
    static constexpr int32_t kMaxPack = 100;

    Eng::Ref<Eng::Image> imgIcon;
    Eng::Ref<Eng::Text> txtName;
    Eng::Ref<Eng::Text> txtAmountPerAmountRequire;
    std::shared_ptr<const BattleReportSpriteConfig> battleReportSpriteConfig;
    // Owned first, required second.
    std::string amountFormat = "{0}/{1}";
    Eng::Ref<Eng::Button> btnItem;
    Eng::Color colorAccepted = Eng::Color::white();
    Eng::Color colorNotAccepted = Eng::Color::Hex(0xB8402E);
    Eng::Ref<Eng::GameObject> notEnoughItemObject;
    // Injected.
    InventoryItemDataConfig* _inventoryItemDataConfig = nullptr;
    CurrencyItemDataConfig* _currencyItemDataConfig = nullptr;
    IGamePurchaseProcessor* _gamePurchaseProcessor = nullptr;
    MapBattleOwnedPerRequireItemData _data;
    // Run after a successful top-up (the screen refills itself).
    std::function<void()> OnPurchaseSuccess;

    void Inject(Eng::DI::IObjectResolver& resolver) override;
    // Takes the injected services of `other` (rows copied at run time are not on any scope).
    void TakeServicesFrom(const ItemRequireView& other) {
        _inventoryItemDataConfig = other._inventoryItemDataConfig;
        _currencyItemDataConfig = other._currencyItemDataConfig;
        _gamePurchaseProcessor = other._gamePurchaseProcessor;
    }
    // Shows one owned-versus-required entry.
    void Setup(const MapBattleOwnedPerRequireItemData& data);
    void SetCallBack(std::function<void()> onPurchaseSuccess) { OnPurchaseSuccess = std::move(onPurchaseSuccess); }
    // Shakes a short row for 1 s, then restores its scale; a row with enough does nothing.
    void ShakeNotEnoughItem();
    // Opens the buy-packs dialog for the row's item.
    void OnClickItem();
    // Buys the chosen packs; the outcome reaches this row only while it lives.
    void OnConfirmPurchase(int32_t amoutPack, const std::string& idPack);
    void OnSuccessPurchase(std::shared_ptr<InventoryItemDataModel> model);
    // Shows the not-enough-currency alert ("ok" / "Cancel"); nothing else changes.
    void OnErrorPurchase();

protected:
    void Start() override;
};

} // namespace Velk21::MapBattle
