#pragma once
// Turns the picture names of the catalogues (item icons, currency icons, currency packs) into
// sprites. The game's content installs the drawing; without one, every name is no picture.
#include "src/game_data/records/CatalogueRecords.h"

#include "engine/render/Sprite.h"

#include <functional>

class IconSprites {
public:
    using Provider = std::function<Eng::Sprite*(const SpriteKey&)>;

    // Installs the provider for the run (an empty one removes it).
    static void SetProvider(Provider provider) { Slot() = std::move(provider); }
    // The sprite named `key`, or nullptr for an empty name, an unknown one or no provider.
    static Eng::Sprite* Get(const SpriteKey& key) { return key.empty() || !Slot() ? nullptr : Slot()(key); }

private:
    static Provider& Slot() {
        static Provider provider;
        return provider;
    }
};
