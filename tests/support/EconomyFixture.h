/*
 * Gives economy tests a small fixed catalogue, two currencies and shortcuts for reading balances.
 * SetUp fills the configs, hands them to an inactive scope object, activates it and then waits for
 * both holders to load. From then on Coins, Stars and Owned read the live holders, so a test can
 * compare balances before and after an action. Heard records the messages published in between.
 */
#pragma once
// A root scope built in code on small catalogues, with its inventory and currency holders
// loaded: the purchase processor, the reward flow and the counters run on the real holders and
// save into a data folder of the test's own.
#include "tests/support/PersistenceFixture.h"

#include "src/core/message/MorvaPipe.h"
#include "src/game_data/startup/GameDataScopes.h"

#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace EconomyTesting {

using Cat = IDCategoryInventoryItem;
// Converted to integers because currency configs and quantity lookups take item ids as numbers,
// not enum values.
inline constexpr int32_t kCoin = EnumToInt(IDCurrencyItem::VelkCoin);
inline constexpr int32_t kStar = EnumToInt(IDCurrencyItem::Star);
inline constexpr IDInventoryItem kHowitzer = IDInventoryItem::Howitzer_105mm;
inline constexpr IDInventoryItem kShell = IDInventoryItem::Bullet_105mm;
inline constexpr IDInventoryItem kSoldier = IDInventoryItem::Soldier_Infantry;

// Builds one catalogue entry: `pack` is the quantity per pack, `price` is in VelkCoin and `start`
// is the default quantity.
inline InventoryConfigDataModel Item(Cat category, IDInventoryItem id, int64_t pack, int32_t price, int64_t start,
                                     const char* icon) {
    InventoryConfigDataModel e;
    e.idCategory = category;
    e.idItem = id;
    e.iconItem = icon;
    e.quantityPack = pack;
    e.priceOther = {Cat::Currency, IDCurrencyItem::VelkCoin, price};
    e.defaultValue = start;
    return e;
}

// Collects the payloads of one type published while it lives.
template <class T>
class Heard {
public:
    // `also` is optional and runs after the payload is stored, so it can already find it in
    // `payloads`.
    explicit Heard(std::function<void(const T&)> also = nullptr) : _also(std::move(also)) {
        // Subscribes in the constructor body, when the members the handler uses are already built.
        _handle = MorvaMessage::MorvaPipe::Subscriber<T>(MorvaMessage::Handler<T>([this](T payload) {
            payloads.push_back(payload);
            if (_also) _also(payload);
        }));
    }
    // Unsubscribes before the members go, since the handler reaches them through `this`.
    ~Heard() { _handle->Dispose(); }
    // The handler captures this object's address, so a copy would share a subscription that still
    // writes to the original.
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    std::vector<T> payloads;

private:
    std::function<void(const T&)> _also;
    std::shared_ptr<MorvaMessage::IDisposable> _handle;
};

class EconomyTest : public PersistenceTesting::PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        items = std::make_shared<InventoryItemDataConfig>();
        // Against the 500 starting coins, one howitzer at 300 leaves 200, too little for a second.
        // Shells start at 40 and come in packs of 10 for 25 coins.
        items->data = {Item(Cat::Weapon, kHowitzer, 1, 300, 2, "item_howitzer"),
                       Item(Cat::Bullet, kShell, 10, 25, 40, "item_shell"),
                       Item(Cat::Soldier, kSoldier, 5, 100, 5, "item_soldier")};
        currencies = std::make_shared<CurrencyItemDataConfig>();
        CurrencyConfigData coin;
        coin.CategoryId = Cat::Currency;
        coin.ItemId = kCoin;
        coin.defaultAmout = 500;
        coin.imgIcon = "currency_coin";
        // Copied from the coin to keep its category; the id, amount and icon are then replaced.
        CurrencyConfigData star = coin;
        star.ItemId = kStar;
        star.defaultAmout = 0;
        star.imgIcon = "currency_star";
        currencies->data = {coin, star};
        // Left without battles; it only gives the scope a config object to hold.
        battles = std::make_shared<MapBattleDataConfig>();

        Eng::GameObject* go = Eng::GameObject::Create("GameDataScopes");
        // The scope must not wake before its three configs are assigned.
        go->SetActive(false);
        root = go->AddComponent<GameDataScopes>();
        root->inventoryItemDataConfig = items;
        root->currencyItemDataConfig = currencies;
        root->mapBattleDataConfig = battles;
        go->SetActive(true);
        // Both loads must finish before a balance is read or changed.
        Await(root->inventoryItemDataHolder->LoadDataAsync());
        Await(root->currencyItemDataHolder->LoadDataAsync());
    }

    CurrencyItemDataHolder& Currency() { return *root->currencyItemDataHolder; }
    InventoryItemDataHolder& Inventory() { return *root->inventoryItemDataHolder; }
    int64_t Coins() { return Currency().GetQuantityItemPlayerData(Cat::Currency, kCoin); }
    int64_t Stars() { return Currency().GetQuantityItemPlayerData(Cat::Currency, kStar); }
    // Takes the enum id and converts it to the number the holder expects.
    int64_t Owned(Cat category, IDInventoryItem id) {
        return Inventory().GetQuantityItemPlayerData(category, EnumToInt(id));
    }

    std::shared_ptr<InventoryItemDataConfig> items;
    std::shared_ptr<CurrencyItemDataConfig> currencies;
    std::shared_ptr<MapBattleDataConfig> battles;
    // Owned by its game object, not by the fixture.
    GameDataScopes* root = nullptr;
};

} // namespace EconomyTesting
