#pragma once
#include "engine/core/Object.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// Editor data naming the asset key of a scene to load.
class DataSceneTransition : public Eng::Object {
public:
    // The scene's asset key.
    std::string keyAddressableScene;

    DataSceneTransition() : Eng::Object("DataSceneTransition") {}
    ~DataSceneTransition() override = default;

    // Writes the key.
    void SetKeyAddressable(std::string key) { keyAddressableScene = std::move(key); }
    // Returns the key.
    const std::string& GetKeyAddressable() const { return keyAddressableScene; }
};

} // namespace MorvaGames::Core::UINavigator
