#pragma once
#include "src/game_data/records/CatalogueLoader.h"

#include <string>

namespace Content {

// Loads the game's data files (catalogues) from content/data. Throws CatalogueLoadError naming
// the file and what is wrong with it.
void LoadData();
// The catalogues loaded by LoadData.
const GameCatalogues& Catalogues();

// Registers every scene and template builder of the game.
void RegisterAll();

// The scene the game starts with.
const std::string& FirstSceneName();

} // namespace Content
