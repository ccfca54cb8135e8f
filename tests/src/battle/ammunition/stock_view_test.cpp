// The HUD rows of the ammunition left: filled in the stock's order when the stock is set up,
// one row per ammunition item as far as rows go, and updated on each change of such an item.
#include "src/battle/ammunition/GameBattleInventoryUI.h"
#include "tests/support/AimFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace AimTesting;

class StockViewTest : public AimTest {};

TEST_F(StockViewTest, RowsFollowTheStocksAmmunitionInOrderAndSkipOtherItems) {
    Ammo::GameBattleInventoryUI* view = nullptr;
    InventoryStatView* row = nullptr;
    StartStock(3, [&](Ammo::GameBattleInventory& stock) {
        auto* go = Eng::GameObject::Create("AmmoRows");
        go->SetActive(false);
        row = Eng::GameObject::Create("Row0", &go->transform())->AddComponent<InventoryStatView>();
        row->txtAmount = hud->Label("Amount", nullptr);
        view = go->AddComponent<Ammo::GameBattleInventoryUI>();
        view->inventory = &stock;
        view->bulletRemainView = {row}; // one row for two ammunition items
        go->SetActive(true);
    });
    EXPECT_EQ(row->idInventoryItem, static_cast<int32_t>(Item::Bullet_Mortar_60mm));
    EXPECT_EQ(row->txtAmount->text(), "x3");

    stock->ChangeQuantityItemInGame(Cat::Bullet, Item::Bullet_9mm, -4); // no row
    stock->ChangeQuantityItemInGame(Cat::Weapon, Item::Mortar_60mm, -1); // not ammunition
    EXPECT_EQ(row->txtAmount->text(), "x3");
    stock->ChangeQuantityItemInGame(Cat::Bullet, Item::Bullet_Mortar_60mm, -1);
    EXPECT_EQ(row->txtAmount->text(), "x2");

    Eng::Object::Destroy(&view->gameObject());
    Frame();
    stock->ChangeQuantityItemInGame(Cat::Bullet, Item::Bullet_Mortar_60mm, -1); // detached: no crash
    EXPECT_EQ(stock->GetQuantityItemInGame(Cat::Bullet, Item::Bullet_Mortar_60mm), 1);
}

} // namespace
