// The battle stock: the take at the start (only what was really taken), charges per shot and per
// magazine with their boundaries, losses, the settlement at a win (with the magazine refund,
// published before the settle as the battle logic does) and at a loss, and hold-to-fire.
#include "content/battle/BattleContent.h"
#include "content/battle/SoldierTemplates.h"
#include "src/battle/ammunition/BulletUsingListener.h"
#include "src/battle/characters/ArmyAllyManager.h"
#include "src/battle/ammunition/FakeMortar.h"
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/ammunition/MachineGun.h"
#include "src/battle/control/AutoShotTriggerInput.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/core/message/MorvaPipe.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/holders/MapBattleDataHolder.h"
#include "tests/support/PersistenceFixture.h"

#include "engine/assets/Assets.h"
#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace Ammo = MorvaGames::Velk43::Ammunition;
using Ammo::WeaponState;
using Cat = IDCategoryInventoryItem;
using Item = IDInventoryItem;
using MorvaGames::EntitySystem::GameState;
using MorvaGames::EntitySystem::GameStatePayload;
using MorvaMessage::MorvaPipe;

template <class T>
struct Heard {
    std::vector<T> payloads;
    std::shared_ptr<MorvaMessage::IDisposable> handle =
        MorvaPipe::Subscriber<T>(MorvaMessage::Handler<T>([this](T p) { payloads.push_back(p); }));
    ~Heard() { handle->Dispose(); }
};

InventoryConfigDataModel Catalogued(Cat category, Item id, int64_t quantity) {
    InventoryConfigDataModel e;
    e.idCategory = category;
    e.idItem = id;
    e.quantityPack = 1;
    e.defaultValue = quantity;
    return e;
}

MapBattleRequireItemData Need(Cat category, Item id, int32_t quantity) { return {category, id, quantity}; }

// A battle requiring two rifles, `bullets` rounds and five grenades, of which the player owns 3,
// 100 and 3: the grenades cannot be taken.
class BattleStockTest : public PersistenceTesting::PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        registry = MorvaGames::EntitySystem::EntityDataSO::Create();
        Eng::GameObject::Create("Systems")->AddComponent<MorvaGames::EntitySystem::UpdateSystemManager>()->entityDataSO =
            registry;
        auto items = std::make_shared<InventoryItemDataConfig>();
        items->data = {Catalogued(Cat::Weapon, Item::SMG_K50, 3), Catalogued(Cat::Bullet, Item::Bullet_7d62x25mm, 100),
                       Catalogued(Cat::Bullet, Item::Grenade, 3)};
        inventory.fileName = "inventory_item_data";
        inventory.inventoryItemDataConfig = items;
        Await(inventory.LoadDataAsync());
        battles = std::make_shared<MapBattleDataConfig>();
        map.mapBattleDataConfig = battles;
        map.idMapPlaying = IDMapBattle::Sarvo;
        Eng::DI::ContainerBuilder builder;
        builder.RegisterInstance(inventory);
        builder.RegisterInstance(map);
        root = builder.Build();
    }
    void TearDown() override {
        Eng::Object::Destroy(&stock->gameObject());
        Frame();
        PersistenceTest::TearDown();
    }
    // Builds and starts the stock for a battle needing `bullets` rounds.
    void StartBattle(int32_t bullets) {
        battles->mapInventoryData = {{IDMapBattle::Sarvo,
                                      {Need(Cat::Weapon, Item::SMG_K50, 2), Need(Cat::Bullet, Item::Bullet_7d62x25mm, bullets),
                                       Need(Cat::Bullet, Item::Grenade, 5)}}};
        auto* go = Eng::GameObject::Create("Stock");
        go->SetActive(false);
        stock = go->AddComponent<Ammo::GameBattleInventory>();
        root->Inject(static_cast<Eng::Component&>(*stock));
        Eng::DI::ContainerBuilder battle; // the battle scope adds its stock
        battle.RegisterInstance(*stock);
        scope = battle.Build(root);
        go->SetActive(true);
        stock->SetupInventory();
        Frame(); // the stock starts and subscribes
    }
    struct Rifle {
        Ammo::MachineGun* gun;
        Ammo::WeaponController* controller;
        Ammo::BulletUsingListener* listener;
    };
    Rifle MakeRifle(bool perMagazine, int32_t magazine) {
        auto* go = Eng::GameObject::Create("Rifle");
        go->SetActive(false);
        Rifle r;
        r.gun = go->AddComponent<Ammo::MachineGun>();
        r.gun->entityDataSO = registry;
        r.gun->amountBulletMax = magazine;
        r.gun->weaponStat = {0.0f, 0.5f};
        r.controller = go->AddComponent<Ammo::WeaponController>();
        r.controller->weapon = r.gun;
        r.controller->idCategoryWeapon = Cat::Weapon;
        r.controller->idItemWeapon = Item::SMG_K50;
        r.controller->idCategory = Cat::Bullet;
        r.controller->idItem = Item::Bullet_7d62x25mm;
        r.listener = go->AddComponent<Ammo::BulletUsingListener>();
        r.listener->weaponController = r.controller;
        r.listener->isReloading = perMagazine;
        scope->Inject(static_cast<Eng::Component&>(*r.listener));
        go->SetActive(true);
        Frame(); // the listener starts
        return r;
    }
    // Fires `shots` shots, a frame at a time, waiting for the gun to be ready for each.
    void Fire(Ammo::MachineGun* gun, int shots) {
        for (int fired = 0, guard = 0; fired < shots && guard < 1000; ++guard) {
            if (gun->State() == WeaponState::Ready) {
                gun->Using();
                ++fired;
            }
            Frame();
        }
        Frames(3);
    }
    int32_t Stock(Item item, Cat category = Cat::Bullet) { return stock->GetQuantityItemInGame(category, item); }
    int64_t Owned(Item item, Cat category = Cat::Bullet) {
        return inventory.GetQuantityItemPlayerData(category, EnumToInt(item));
    }
    // What the battle logic does at a win: the state goes out first, then the stock settles.
    void Win() {
        MorvaPipe::Publish(GameStatePayload{GameState::Win});
        stock->ReturnRemainingItemToInventory();
    }
    int32_t Used(const Heard<Ammo::AllyFirePayload>& heard, Item item) {
        for (auto& p : heard.payloads)
            if (p.IDInventory == EnumToInt(item)) return p.Amount;
        return -999;
    }

    std::shared_ptr<MorvaGames::EntitySystem::EntityDataSO> registry;
    InventoryItemDataHolder inventory;
    MapBattleDataHolder map;
    std::shared_ptr<MapBattleDataConfig> battles;
    std::shared_ptr<Eng::DI::Container> root, scope;
    Ammo::GameBattleInventory* stock = nullptr;
};

TEST_F(BattleStockTest, StartTakesTheRequiredItemsAndHoldsOnlyWhatWasReallyTaken) {
    StartBattle(50);
    ASSERT_EQ(stock->InventoryItemInGame().size(), 3u);
    EXPECT_EQ(stock->InventoryItemInGame()[0].idInventoryItem, Item::SMG_K50); // list order
    EXPECT_EQ(Stock(Item::SMG_K50, Cat::Weapon), 2);
    EXPECT_EQ(Stock(Item::Bullet_7d62x25mm), 50);
    EXPECT_EQ(Owned(Item::Bullet_7d62x25mm), 50);
    // Three grenades owned, five required: the take leaves them, so the battle has none.
    EXPECT_EQ(Owned(Item::Grenade), 3);
    EXPECT_EQ(Stock(Item::Grenade), 0);

    Heard<Ammo::AllyFirePayload> used;
    Win();
    EXPECT_EQ(Owned(Item::Grenade), 3) << "a win must not create the grenades that were never taken";
    EXPECT_EQ(Used(used, Item::Grenade), 0);
    EXPECT_EQ(Owned(Item::Bullet_7d62x25mm), 100);
    EXPECT_EQ(Owned(Item::SMG_K50, Cat::Weapon), 3);
}

TEST_F(BattleStockTest, WinReturnsTheStockWithTheMagazineLeftAndReportsTheRestAsUsed) {
    StartBattle(50);
    Rifle rifle = MakeRifle(true, 20);
    EXPECT_EQ(Stock(Item::Bullet_7d62x25mm), 30); // the first magazine is charged at start
    Fire(rifle.gun, 8);
    EXPECT_EQ(rifle.gun->AmountBullet, 12);
    Heard<Ammo::AllyFirePayload> used;
    Win();
    EXPECT_EQ(Owned(Item::Bullet_7d62x25mm), 50 + 42);
    EXPECT_EQ(Used(used, Item::Bullet_7d62x25mm), 8);
    EXPECT_EQ(Used(used, Item::SMG_K50), 0);
    Drain();
    // The return was saved.
    InventoryItemDataHolder reloaded;
    reloaded.fileName = "inventory_item_data";
    reloaded.inventoryItemDataConfig = inventory.inventoryItemDataConfig;
    Await(reloaded.LoadDataAsync());
    EXPECT_EQ(reloaded.GetQuantityItemPlayerData(Cat::Bullet, EnumToInt(Item::Bullet_7d62x25mm)), 92);
}

TEST_F(BattleStockTest, WinRefundsOnlyWhatAMagazineWasChargedAndHasNotFired) {
    struct Case {
        const char* name;
        int32_t required, magazine, shots;
        int64_t owned;   // bullets owned after the win
        int32_t used;
    } cases[] = {
        // The stock held less than a magazine: the gun got 20 but only 10 were paid for.
        {"short first magazine", 10, 20, 3, 90 + 7, 3},
        // Won while reloading: the magazine being loaded was paid and nothing of it fired.
        {"won while reloading", 50, 5, 5, 50 + 45, 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (stock) Eng::Object::Destroy(&stock->gameObject());
        Frame();
        inventory.ChangeQuantityItemPlayerData(Cat::Bullet, EnumToInt(Item::Bullet_7d62x25mm),
                                               100 - Owned(Item::Bullet_7d62x25mm));
        StartBattle(c.required);
        Rifle rifle = MakeRifle(true, c.magazine);
        Fire(rifle.gun, c.shots);
        Heard<Ammo::AllyFirePayload> used;
        Win();
        EXPECT_EQ(Owned(Item::Bullet_7d62x25mm), c.owned);
        EXPECT_EQ(Used(used, Item::Bullet_7d62x25mm), c.used);
        Eng::Object::Destroy(&rifle.gun->gameObject());
    }
}

TEST_F(BattleStockTest, LoseReportsEverythingTakenAsUsedAndReturnsNothing) {
    StartBattle(50);
    Rifle rifle = MakeRifle(true, 20);
    Fire(rifle.gun, 4);
    Heard<Ammo::AllyFirePayload> used;
    MorvaPipe::Publish(GameStatePayload{GameState::Lose});
    stock->OnLoseAllInventory();
    EXPECT_EQ(Stock(Item::Bullet_7d62x25mm), 30); // no refund at a loss
    EXPECT_EQ(Owned(Item::Bullet_7d62x25mm), 50);
    ASSERT_EQ(used.payloads.size(), 3u);
    EXPECT_EQ(Used(used, Item::SMG_K50), 2);
    EXPECT_EQ(Used(used, Item::Bullet_7d62x25mm), 50);
    EXPECT_EQ(Used(used, Item::Grenade), 0); // none were taken
}

TEST_F(BattleStockTest, PerShotChargesUntilTheStockIsEmptyThenTheGunIsUnavailable) {
    StartBattle(2);
    Rifle rifle = MakeRifle(false, 30);
    std::vector<WeaponState> states;
    rifle.gun->OnChangeState += [&](WeaponState s) { states.push_back(s); };
    Fire(rifle.gun, 2);
    EXPECT_EQ(Stock(Item::Bullet_7d62x25mm), 0);
    EXPECT_EQ(rifle.gun->State(), WeaponState::Ready); // the last paid shot fired normally
    states.clear();
    rifle.gun->Using();
    EXPECT_EQ(rifle.gun->State(), WeaponState::Unavailable);
    // The stock listener (attached first) nests the stop inside the Using change, so a later
    // handler hears Unavailable before the outer Using.
    EXPECT_EQ(states, (std::vector<WeaponState>{WeaponState::Unavailable, WeaponState::Using}));
    Frames(5);
    EXPECT_EQ(rifle.gun->State(), WeaponState::Unavailable);
    EXPECT_EQ(Stock(Item::Bullet_7d62x25mm), 0);
    rifle.gun->OnChangeState.RemoveAllListeners(); // `states` goes out of scope
}

TEST_F(BattleStockTest, MagazineGunStopsWhenTheStockCannotPayAWholeMagazine) {
    StartBattle(29); // 20 at start, 9 left: less than the next magazine
    Rifle rifle = MakeRifle(true, 20);
    Fire(rifle.gun, 20);
    EXPECT_EQ(rifle.gun->State(), WeaponState::Unavailable);
    EXPECT_EQ(Stock(Item::Bullet_7d62x25mm), 9);
}

TEST_F(BattleStockTest, ShotDownLowersOnlyThePlayersOwnHeldWeapons) {
    StartBattle(50);
    int cant = 0;
    stock->OnCantChangeQuantityItemInGame += [&](Cat, Item) { ++cant; };
    struct Case {
        Ammo::ShotDownPayload payload;
        int32_t rifles;
    } cases[] = {
        {{EnumToInt(Item::SMG_K50), true}, 2},   // the enemy's report
        {{EnumToInt(Item::SMG_K50), false}, 1},  // one of ours
        {{EnumToInt(Item::AR_MAS), false}, 1},   // not in this battle
        {{1000, false}, 1},                      // a fallen soldier
        {{EnumToInt(Item::SMG_K50), false}, 0},
        {{EnumToInt(Item::SMG_K50), false}, 0},  // clamped at 0
    };
    for (auto& c : cases) {
        MorvaPipe::Publish(c.payload);
        EXPECT_EQ(Stock(Item::SMG_K50, Cat::Weapon), c.rifles) << c.payload.IDInventory;
    }
    EXPECT_EQ(cant, 0);
    EXPECT_FALSE(stock->IsCanChangeQuantityItemInGame(Cat::Weapon, Item::AR_MAS, 0));
    EXPECT_EQ(cant, 1);
}

TEST_F(BattleStockTest, PerShotListenerStopsAWeaponThatIsNoGun) {
    StartBattle(0);
    auto* go = Eng::GameObject::Create("Decoy");
    go->SetActive(false);
    auto* decoy = go->AddComponent<Ammo::FakeMortar>();
    decoy->entityDataSO = registry;
    decoy->weaponState = WeaponState::Ready;
    auto* controller = go->AddComponent<Ammo::WeaponController>();
    controller->weapon = decoy;
    controller->idItem = Item::Bullet_7d62x25mm;
    auto* listener = go->AddComponent<Ammo::BulletUsingListener>();
    listener->weaponController = controller;
    scope->Inject(static_cast<Eng::Component&>(*listener));
    go->SetActive(true);
    Frame();
    EXPECT_EQ(listener->Weapon(), nullptr);
    std::vector<WeaponState> states;
    decoy->OnChangeState += [&](WeaponState s) { states.push_back(s); };
    decoy->Using();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states[0], WeaponState::Unavailable); // stopped inside its Using change
    decoy->OnChangeState.RemoveAllListeners(); // `states` goes out of scope
}

TEST_F(BattleStockTest, HoldToFireFiresWhileHeldAndPayableAndOnlyForItsOwnControl) {
    StartBattle(6);
    Rifle rifle = MakeRifle(false, 100);
    auto* go = Eng::GameObject::Create("Trigger");
    go->SetActive(false);
    auto* trigger = go->AddComponent<Velk21::GameBattleController::AutoShotTriggerInput>();
    trigger->entityDataSO = registry;
    trigger->weaponController = rifle.controller;
    scope->Inject(static_cast<Eng::Component&>(*trigger));
    go->SetActive(true);
    Frame();
    const int32_t id = rifle.controller->GetInstanceID();

    MorvaPipe::Publish(Ammo::ShotDataPayload{rifle.gun->gameObject().GetInstanceID(), true}); // not the component
    MorvaPipe::Publish(Ammo::ShotDataPayload{id + 1000, true});                             // another gun
    Frames(10);
    EXPECT_EQ(Stock(Item::Bullet_7d62x25mm), 6);

    MorvaPipe::Publish(Ammo::ShotDataPayload{id, true});
    Frames(7); // a shot each time the gun is ready again
    const int32_t afterHold = Stock(Item::Bullet_7d62x25mm);
    EXPECT_LT(afterHold, 6);
    MorvaPipe::Publish(Ammo::ShotDataPayload{id, false});
    MorvaPipe::Publish(Ammo::ShotDataPayload{id, false}); // a release sends false twice
    Frames(10);
    EXPECT_EQ(Stock(Item::Bullet_7d62x25mm), afterHold);

    MorvaPipe::Publish(Ammo::ShotDataPayload{id, true});
    Frames(40);
    EXPECT_EQ(Stock(Item::Bullet_7d62x25mm), 0);
    EXPECT_FALSE(trigger->IsActive()); // an empty stock ends the hold
    stock->ChangeQuantityItemInGame(Cat::Bullet, Item::Bullet_7d62x25mm, 5);
    Frames(10);
    EXPECT_EQ(Stock(Item::Bullet_7d62x25mm), 5); // pressed again only after a refill

    MorvaPipe::Publish(Ammo::ShotDataPayload{id, true});
    rifle.gun->ChangeState(WeaponState::Destroyed);
    EXPECT_FALSE(trigger->IsActive());
}

// The battle scene's scope as the battle builds it: the shared holders from the root, and the
// scene's stock.
class BattleScope : public Eng::DI::LifetimeScope {
public:
    InventoryItemDataHolder* inventory = nullptr;
    MapBattleDataHolder* map = nullptr;
    Ammo::GameBattleInventory* stock = nullptr;

protected:
    void Configure(Eng::DI::ContainerBuilder& builder) override {
        builder.RegisterInstance(*inventory);
        builder.RegisterInstance(*map);
        builder.RegisterInstance(*stock);
    }
};

TEST_F(BattleStockTest, SoldiersSpawnedInTheBattleAreInjectedSoTheirGunsArePaidFromTheStock) {
    Content::RegisterBattleContent();
    battles->mapInventoryData = {{IDMapBattle::Sarvo, {Need(Cat::Bullet, Item::Bullet_9mm, 60)}}};
    inventory.ChangeQuantityItemPlayerData(Cat::Bullet, EnumToInt(Item::Bullet_9mm), 100);
    auto* go = Eng::GameObject::Create("Battle");
    go->SetActive(false);
    stock = go->AddComponent<Ammo::GameBattleInventory>();
    auto* scope = go->AddComponent<BattleScope>();
    scope->inventory = &inventory;
    scope->map = &map;
    scope->stock = stock;
    scope->autoInjectComponents.emplace_back(stock);
    go->SetActive(true);
    stock->SetupInventory();
    auto* allies = go->AddComponent<MorvaGames::Ingame::GameCharacter::ArmyAllyManager>();
    Frame();
    auto* tpl = Eng::Assets::GetTemplate(Content::SoldierTemplateKey("ally_rifleman"))
                    ->GetComponent<MorvaGames::Ingame::GameCharacter::ArmyController>();
    auto* soldier = allies->InstantiateAlly(*tpl, {0, 0, 0});
    auto* rifle = dynamic_cast<Ammo::MachineGun*>(soldier->MainWeaponController()->Weapon());
    ASSERT_NE(rifle, nullptr);
    Frame();
    EXPECT_EQ(Stock(Item::Bullet_9mm), 60 - rifle->amountBulletMax); // the first magazine was paid
    rifle->ChangeState(WeaponState::Reloading);
    EXPECT_EQ(Stock(Item::Bullet_9mm), 60 - 2 * rifle->amountBulletMax);
    EXPECT_EQ(rifle->State(), WeaponState::Reloading); // paid, so not stopped
}

} // namespace
