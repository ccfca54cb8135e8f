#pragma once
// The inventory screen: the item grid by category beside the detail panel with its buy button.
namespace Content {

inline constexpr const char* kInventoryScreenKey = "prefab_inventory_screen";

// Registers "prefab_inventory_screen" (its grid row and cell templates come with it).
void RegisterInventoryContent();

} // namespace Content
