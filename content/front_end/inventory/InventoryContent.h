#pragma once
// The inventory screen: the item grid by category beside the detail panel with its buy button.
namespace Content {

inline constexpr const char* kInventoryScreenKey = "prefab_inventory_screen";

// Registers "prefab_inventory_screen" (its grid row and cell templates come with it).
void RegisterInventoryContent();

// Draws a picture for every catalogue item, by what it is (idempotent); the inventory cells and
// the ready screen's rows show them.
void RegisterItemPictures();
// Points the battle report's item pictures at the inventory's picture of the same item
// (idempotent; needs the catalogues). The report's own are drawn alike for every gun, so a rifle
// would look like a howitzer; the ready screen's rows and the result modal's lists use them.
void UseItemPicturesForReports();

} // namespace Content
