/*
 * Works out how much ammunition a test battle needs and puts it into a stock of its own. Supply
 * walks the allied soldiers' templates and the placed guns, Add merges their needs per item, and
 * BuildTestBattleStock passes the list to the scope.
 */
#include "content/battle/TestBattleStock.h"

#include "content/battle/SoldierTemplates.h"
#include "src/battle/ammunition/Weapon.h"
#include "src/battle/ammunition/WeaponController.h"

#include "engine/di/Container.h"

#include <algorithm>
#include <cstdint>

namespace Content {

namespace Ammo = MorvaGames::Velk43::Ammunition;

namespace {

// Keeps one entry per category and item. Two guns needing 60 each give one entry of 120; the sum
// is taken in 64 bits and capped at INT32_MAX.
void Add(std::vector<MapBattleRequireItemData>& items, const Ammo::WeaponController& controller, int32_t amount) {
    auto same = [&controller](const MapBattleRequireItemData& i) {
        return i.idCategory == controller.IdCategory() && i.idInventoryItem == controller.IdItem();
    };
    auto it = std::find_if(items.begin(), items.end(), same);
    if (it == items.end()) items.push_back({controller.IdCategory(), controller.IdItem(), amount});
    else it->requireQuantity = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{it->requireQuantity} + amount));
}

std::vector<MapBattleRequireItemData> Supply(const BattleSceneData& data, const BattleSceneObjects& scene,
                                             int32_t shellsPerGun) {
    constexpr int32_t kMagazines = 12;
    std::vector<MapBattleRequireItemData> items;
    for (const auto& s : data.allySquad) {
        for (const auto& entry : SoldierTemplate(s.soldier).WeaponAnimController()) {
            auto* controller = entry.weaponController.get();
            if (!controller) continue;
            auto* gun = dynamic_cast<Ammo::Gun*>(controller->Weapon());
            // A magazine of 5 gives 60 rounds; a weapon that is not a Gun counts as a magazine of
            // one, so 12.
            Add(items, *controller, (gun ? gun->amountBulletMax : 1) * kMagazines);
        }
    }
    for (Eng::GameObject* gun : scene.allyGuns)
        if (auto* controller = gun ? gun->GetComponent<Ammo::WeaponController>() : nullptr)
            if (controller->IdItem() != IDInventoryItem::None) Add(items, *controller, shellsPerGun);
    return items;
}

} // namespace

TestBattleScope* BuildTestBattleStock(const BattleSceneData& data, const BattleSceneObjects& scene,
                                      int32_t shellsPerGun) {
    Eng::GameObject* supply = Eng::GameObject::Create("TestBattleStock");
    // Inactive while the components are added and filled, so that they wake with the supply in
    // place.
    supply->SetActive(false);
    auto* scope = supply->AddComponent<TestBattleScope>();
    scope->stock = supply->AddComponent<Ammo::GameBattleInventory>();
    scope->Supply(Supply(data, scene, shellsPerGun));
    supply->SetActive(true);
    // While the scene is being built its scope is not live yet: the guns get the stock here,
    // before they start.
    if (auto* container = scope->Container())
        for (Eng::GameObject* gun : scene.allyGuns)
            if (gun) container->InjectGameObject(*gun);
    return scope;
}

} // namespace Content
