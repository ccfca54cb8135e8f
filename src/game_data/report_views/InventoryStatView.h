#pragma once
#include "src/game_data/records/Catalogues.h"
#include "src/game_data/records/GameEnums.h"

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>

// One item row: the item's report picture, its localised name and an amount.
class InventoryStatView : public Eng::Behaviour {
public:
    // The picture; set to the report sprite of the id, or none when the id has no sprite.
    Eng::Ref<Eng::Image> imgIcon;
    // The localised name; a template may leave it out.
    Eng::Ref<Eng::Text> txtName;
    // The amount, through amountFormat; a template may leave it out.
    Eng::Ref<Eng::Text> txtAmount;
    // Where the pictures of the player's items and of the enemy's units are listed.
    std::shared_ptr<const BattleReportSpriteConfig> battleReportSpriteConfig;
    // "{0}" is the amount in plain decimal.
    std::string amountFormat = "x{0}";
    // The id of the last Setup, as a number.
    int32_t idInventoryItem = 0;

    // A row of one of the player's items: ally picture, "weapon_{0}" name of "inventory_table".
    void Setup(IDInventoryItem id, int64_t amount);
    // A row of an enemy unit: enemy picture, "enemy_weapon_{0}" name of "inventory_table" (enemy
    // ids reuse numbers of different player items, so they have names of their own).
    void Setup(IDEnemyInventoryItem id, int64_t amount);
    // Rewrites the amount label.
    void UpdateCount(int32_t amount);


private:
    void Show(const SpriteKey& sprite, const std::string& nameKey, int64_t amount);
    void ShowAmount(int64_t amount);
};
