/*
 * Sets up the scene objects that gun input needs and lets a test add a stock and mortars to it.
 * SetUp builds the registry, camera, sound and HUD; StartStock then loads the inventory, injects
 * the holders into a stock and fills it, and MakeMortar wires one gun whose item ids match that
 * stock. Input is given in screen pixels, so a test turns a world point into a pixel with ScreenAt
 * and passes it to Tap. The registry is shared by the update loop and the mortars. Objects are
 * built inactive and activated only once their fields are set.
 */
#pragma once
// A headless battle for the gun controls: a main camera over the field (1 world unit = 108
// screen pixels, the screen centre at the world origin), the entity loop, a HUD canvas, a sound
// manager, a battle stock holding mortar shells, and player mortars built as the content builds
// them (collider on the gun layer, controller, barrel rotation).
#include "content/battle/BattleContent.h"
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/RotateController.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/core/message/MorvaPipe.h"
#include "src/core/sound/SoundManager.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/holders/MapBattleDataHolder.h"
#include "tests/support/HudFixture.h"
#include "tests/support/PersistenceFixture.h"

#include "engine/audio/AudioOutput.h"
#include "engine/di/Container.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AimTesting {

namespace Ammo = MorvaGames::Velk43::Ammunition;
using Cat = IDCategoryInventoryItem;
using Item = IDInventoryItem;

// Collects the published payloads of one message type, in order of arrival, for as long as it
// lives.
template <class T>
struct Heard {
    std::vector<T> payloads;
    // Declared after `payloads`, so the vector exists before the handler can write to it.
    std::shared_ptr<MorvaMessage::IDisposable> handle = MorvaMessage::MorvaPipe::Subscriber<T>(
        MorvaMessage::Handler<T>([this](T p) { payloads.push_back(p); }));
    // Ends the subscription before the vector is destroyed; the handler holds `this` and must not
    // run afterwards.
    ~Heard() { handle->Dispose(); }
};

class AimTest : public PersistenceTesting::PersistenceTest {
protected:
    // Tied to the camera size in SetUp and to the 960, 540 centre in ScreenAt; change them
    // together or taps miss their targets. World point (2, 1) becomes pixel (1176, 648).
    static constexpr float kPixelsPerUnit = 108.0f;

    void SetUp() override {
        PersistenceTest::SetUp();
        Eng::AudioModule::Get().SetOutput(nullptr);
        // The same registry goes to the update loop here and to each mortar in MakeMortar, which
        // is how the loop reaches the guns.
        registry = MorvaGames::EntitySystem::EntityDataSO::Create();
        Eng::GameObject::Create("Systems")->AddComponent<MorvaGames::EntitySystem::UpdateSystemManager>()->entityDataSO =
            registry;
        Content::ApplyBattlePhysicsSettings();
        auto* cam = Eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        // Half the view height in world units: 10 units over 1080 pixels gives the 108 pixels per
        // unit used by ScreenAt.
        cam->AddComponent<Eng::Camera>()->orthographicSize = 5.0f;
        auto* sound = Eng::GameObject::Create("Sound");
        auto* source = sound->AddComponent<Eng::AudioSource>();
        source->playOnAwake = false;
        // Inactive while SoundManager is added, so it wakes with its audio source already
        // assigned.
        sound->SetActive(false);
        sound->AddComponent<SoundManager>()->sfxAudioSource = source;
        sound->SetActive(true);
        hud = std::make_unique<TestSupport::Hud>();
    }
    void TearDown() override {
        // The stock was injected with holders that are members of this fixture. It is destroyed
        // here, and a frame is run, while those members still exist.
        if (stock) Eng::Object::Destroy(&stock->gameObject());
        Frame();
        PersistenceTest::TearDown();
    }

    // The battle stock with `shells` mortar shells, a mortar and 10 pistol rounds (the player owns
    // as many); `beforeSetup` runs once the stock is woken, before it is filled.
    Ammo::GameBattleInventory* StartStock(int32_t shells,
                                          const std::function<void(Ammo::GameBattleInventory&)>& beforeSetup = {}) {
        auto items = std::make_shared<InventoryItemDataConfig>();
        // Builds a catalogue entry whose default value serves as the quantity the player starts
        // with.
        auto owned = [](Cat category, Item item, int64_t quantity) {
            InventoryConfigDataModel e;
            e.idCategory = category;
            e.idItem = item;
            e.quantityPack = 1;
            e.defaultValue = quantity;
            return e;
        };
        items->data = {owned(Cat::Bullet, Item::Bullet_Mortar_60mm, shells), owned(Cat::Weapon, Item::Mortar_60mm, 1),
                       owned(Cat::Bullet, Item::Bullet_9mm, 10)};
        inventory.fileName = "inventory_item_data";
        inventory.inventoryItemDataConfig = items;
        // The quantities must be loaded before SetupInventory fills the stock further down.
        Await(inventory.LoadDataAsync());
        battles = std::make_shared<MapBattleDataConfig>();
        // Lists the same three items and quantities as the catalogue above, so the battle asks for
        // exactly what the player owns. Keep the two lists in step.
        battles->mapInventoryData = {{IDMapBattle::Sarvo,
                                      {{Cat::Bullet, Item::Bullet_Mortar_60mm, shells},
                                       {Cat::Weapon, Item::Mortar_60mm, 1},
                                       {Cat::Bullet, Item::Bullet_9mm, 10}}}};
        map.mapBattleDataConfig = battles;
        // Selects the battle whose item list is used; it must be a key of the map filled above.
        map.idMapPlaying = IDMapBattle::Sarvo;
        Eng::DI::ContainerBuilder builder;
        builder.RegisterInstance(inventory);
        builder.RegisterInstance(map);
        root = builder.Build();
        auto* go = Eng::GameObject::Create("Stock");
        // Injection has to come before waking, so the object stays inactive until the container
        // has supplied the holders.
        go->SetActive(false);
        stock = go->AddComponent<Ammo::GameBattleInventory>();
        root->Inject(static_cast<Eng::Component&>(*stock));
        go->SetActive(true);
        // Runs between waking and filling, so a test can attach listeners here and observe the
        // filling itself.
        if (beforeSetup) beforeSetup(*stock);
        stock->SetupInventory();
        return stock;
    }

    // Plain pointers to the parts of one mortar; the engine objects own them, so a Gun can be
    // copied freely but does not keep anything alive.
    struct Gun {
        Eng::GameObject* root = nullptr;
        Ammo::Mortar* mortar = nullptr;
        Ammo::WeaponController* controller = nullptr;
        Ammo::RotateController* rotate = nullptr;
    };
    // A ready mortar at world `at` with a 1 x 1 collider on the gun layer; `extra` adds
    // components before it wakes.
    Gun MakeMortar(const std::string& name, Eng::Vec2 at, int32_t weaponId = 1,
                   const std::function<void(Gun&)>& extra = {}) {
        Gun g;
        g.root = Eng::GameObject::Create(name);
        // The parts refer to each other, so none may wake before all the references below are set.
        g.root->SetActive(false);
        g.root->SetLayer(Content::BattleLayers::AllyGun);
        g.root->transform().SetPosition({at.x, at.y, 0});
        g.root->AddComponent<Eng::BoxCollider2D>()->SetSize({1, 1});
        auto* barrel = Eng::GameObject::Create("Barrel", &g.root->transform());
        g.mortar = g.root->AddComponent<Ammo::Mortar>();
        g.mortar->entityDataSO = registry;
        g.mortar->weaponId = weaponId;
        // One shell per magazine.
        g.mortar->amountBulletMax = 1;
        g.mortar->weaponStat = {0.1f, 1.0f};
        // The barrel is a child of the root, so it can turn without turning the gun's collider.
        g.mortar->mortarBarrel = &barrel->transform();
        g.rotate = g.root->AddComponent<Ammo::RotateController>();
        // The field takes a general component reference, hence the cast. It must name the same
        // mortar as the controller's `weapon`.
        g.rotate->rotateController = Eng::Ref<Eng::Component>(static_cast<Eng::Component*>(g.mortar));
        g.controller = g.root->AddComponent<Ammo::WeaponController>();
        g.controller->weapon = g.mortar;
        g.controller->rotateController = g.rotate;
        // The weapon pair and the shell pair below name items that StartStock puts into the stock;
        // with other ids the controller would not match that stock.
        g.controller->idCategoryWeapon = Cat::Weapon;
        g.controller->idItemWeapon = Item::Mortar_60mm;
        g.controller->idCategory = Cat::Bullet;
        g.controller->idItem = Item::Bullet_Mortar_60mm;
        // Called after the default wiring, so it can override the fields as well as add
        // components.
        if (extra) extra(g);
        g.root->SetActive(true);
        return g;
    }
    // The screen point over world point `world`.
    static Eng::Vec2 ScreenAt(Eng::Vec2 world) { return {960 + world.x * kPixelsPerUnit, 540 + world.y * kPixelsPerUnit}; }
    // Reads the counter of the null audio output, so no sound device is needed.
    int Plays(const std::string& clip) { return Eng::AudioModule::Get().nullOutput()->CountPlays(clip); }

    // A tap: press, move by `drift` pixels, release, one frame each.
    void Tap(Eng::Vec2 at, Eng::Vec2 drift = {}) {
        // Each step gets its own frame so that press, move and release are seen separately. With
        // no drift a move to the same point is still sent.
        TestSupport::Hud::Press(at);
        Frame();
        TestSupport::Hud::MoveTo(at + drift);
        Frame();
        TestSupport::Hud::Release(at + drift);
        Frame();
    }

    std::shared_ptr<MorvaGames::EntitySystem::EntityDataSO> registry;
    std::unique_ptr<TestSupport::Hud> hud;
    InventoryItemDataHolder inventory;
    MapBattleDataHolder map;
    std::shared_ptr<MapBattleDataConfig> battles;
    std::shared_ptr<Eng::DI::Container> root;
    // Null until StartStock runs; TearDown checks this for tests that use no stock.
    Ammo::GameBattleInventory* stock = nullptr;
};

} // namespace AimTesting
