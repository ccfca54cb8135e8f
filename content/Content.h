#pragma once
#include <string>

namespace Content {

// Registers every scene and template builder of the game.
void RegisterAll();

// The scene the game starts with.
const std::string& FirstSceneName();

} // namespace Content
