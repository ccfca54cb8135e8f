#pragma once
#include "src/game_data/economy/IconSprites.h"
#include "src/game_data/report_views/ItemSprites.h"

namespace Velk21::Inventory {

// The picture of a catalogue key: the item pictures first, then the drawn icons (currencies).
inline Eng::Sprite* InventoryIcon(const SpriteKey& key) {
    if (Eng::Sprite* sprite = ItemSprites::Get(key)) return sprite;
    return IconSprites::Get(key);
}

} // namespace Velk21::Inventory
