#include "content/Content.h"

#include "content/battle/BattleContent.h"
#include "content/language/LanguageContent.h"

#include "engine/core/Engine.h"

namespace Content {

namespace {
void BuildLogoScene(Eng::Scene&) {
    // The splash screen; its content arrives with the front end.
    Eng::GameObject::Create("Logo");
}
} // namespace

namespace {
GameCatalogues& CatalogueSlot() {
    static GameCatalogues catalogues;
    return catalogues;
}
} // namespace

void LoadData() { CatalogueSlot() = LoadGameCatalogues(); }

const GameCatalogues& Catalogues() { return CatalogueSlot(); }

void RegisterAll() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Eng::SceneManager::RegisterScene("Logo", BuildLogoScene);
    RegisterLanguageContent();
    RegisterBattleContent();
}

const std::string& FirstSceneName() {
    static const std::string name = "Logo";
    return name;
}

} // namespace Content
