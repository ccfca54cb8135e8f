#pragma once
#include "engine/render/Sprite.h"

#include <string>

// The pictures behind the catalogues' sprite keys. Content registers one sprite per key at start;
// views that show a catalogue picture ask here.
class ItemSprites {
public:
    // Names `sprite` by `key` (a later registration of the key replaces it).
    static void Register(const std::string& key, Eng::Sprite* sprite);
    // The sprite of `key`, or nullptr for an empty or unknown key.
    static Eng::Sprite* Get(const std::string& key);
};
