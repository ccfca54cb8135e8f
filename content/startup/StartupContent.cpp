#include "content/startup/StartupContent.h"

#include "content/Content.h"
#include "content/audio/AudioContent.h"
#include "content/debugger/LogConsoleContent.h"
#include "content/language/LanguageContent.h"

#include "src/core/app/DontDestroyOnLoadObj.h"
#include "src/front_end/loading/LoadingDataFlag.h"
#include "src/front_end/loading/LoadingSceneController.h"
#include "src/front_end/loading/ShowSplash.h"
#include "src/game_data/startup/GameDataScopes.h"
#include "src/game_data/startup/Main.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Content {

namespace {

constexpr int kEmblemSize = 96;
constexpr float kEmblemScreenSize = 288; // pixels on the reference screen

constexpr uint32_t kGold = 0xD9A53AFFu;
constexpr uint32_t kOlive = 0x3E4A2AFFu;
constexpr uint32_t kDarkOlive = 0x232A18FFu;
const Eng::Color kBackground = Eng::Color::Hex(0x14170F);

// A medal: gold ring, olive field, a gold five-pointed star.
Eng::Sprite* Emblem() {
    static Eng::Sprite* sprite = [] {
        std::vector<uint32_t> pixels(static_cast<size_t>(kEmblemSize * kEmblemSize), 0u);
        const float c = kEmblemSize / 2.0f;
        const float outer = c - 1.0f, ring = outer - 6.0f, rim = ring - 2.0f;
        float star[20];
        for (int i = 0; i < 10; ++i) {
            const float r = (i % 2 == 0) ? rim * 0.78f : rim * 0.30f;
            const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
            star[2 * i] = c + r * std::cos(a);
            star[2 * i + 1] = c + r * std::sin(a);
        }
        for (int y = 0; y < kEmblemSize; ++y) {
            for (int x = 0; x < kEmblemSize; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float d = std::hypot(px - c, py - c);
                uint32_t colour = 0u;
                if (d <= outer) colour = d > ring ? kGold : (d > rim ? kDarkOlive : kOlive);
                bool inside = false;
                for (int i = 0, j = 9; i < 10; j = i++) {
                    const float xi = star[2 * i], yi = star[2 * i + 1], xj = star[2 * j], yj = star[2 * j + 1];
                    if (((yi > py) != (yj > py)) && (px < (xj - xi) * (py - yi) / (yj - yi) + xi)) inside = !inside;
                }
                if (inside) colour = kGold; // rows run top first: the star points up
                pixels[static_cast<size_t>(y * kEmblemSize + x)] = colour;
            }
        }
        return Eng::Sprite::MakeImage("splash_emblem", kEmblemSize, kEmblemSize, std::move(pixels));
    }();
    return sprite;
}

Eng::RectTransform* Rect(Eng::GameObject& go) { return go.transformAs<Eng::RectTransform>(); }

void Stretch(Eng::RectTransform& rect) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// "Logo": a canvas with the emblem fading in over a dark field, and the splash that loads
// "Loading" beside it.
void BuildLogoScene(Eng::Scene&) {
    Eng::GameObject* root = Eng::GameObject::CreateWith<Eng::RectTransform>("Logo");
    root->AddComponent<Eng::Canvas>();
    auto* scaler = root->AddComponent<Eng::CanvasScaler>();
    scaler->SetUiScaleMode(Eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(1.0f);

    Eng::GameObject* background = Eng::GameObject::CreateWith<Eng::RectTransform>("Background", &root->transform());
    Stretch(*Rect(*background));
    auto* fill = background->AddComponent<Eng::Image>();
    fill->SetColor(kBackground);
    fill->SetRaycastTarget(false);

    Eng::GameObject* logo = Eng::GameObject::CreateWith<Eng::RectTransform>("SplashImage", &root->transform());
    Rect(*logo)->SetSizeDelta({kEmblemScreenSize, kEmblemScreenSize});
    auto* image = logo->AddComponent<Eng::Image>();
    image->SetSprite(Emblem());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    image->SetColor(Eng::Color(1, 1, 1, 0)); // faded in by the splash

    auto* splash = root->AddComponent<ShowSplash>();
    splash->keyLoadScene = "Loading";
    splash->delay = kSplashDelayMs;
    splash->splashImage = image;
}

// "Loading": for now only the marker the start-up hook waits for.
void BuildLoadingScene(Eng::Scene&) {
    Eng::GameObject* flag = Eng::GameObject::Create("LoadingDataFlag");
    flag->AddComponent<LoadingDataFlag>();
}

// The loading controller and its list of the run's persistent objects: the sound manager first
// (it must serve the loading overlay's first sound), the root scope, then the language manager.
void BuildLoadingSceneController(Eng::GameObject& root) {
    auto* controller = root.AddComponent<Velk21::Loading::LoadingSceneController>();
    controller->listObjsToLoad = {kSoundManagerTemplate, kGameDataScopesTemplate, kLanguageManagerTemplate};
    if (LogConsoleEnabled()) controller->listObjsToLoad.push_back(kLogConsoleTemplate);
}

void BuildGameDataScopes(Eng::GameObject& root) {
    root.AddComponent<MorvaGames::DontDestroyOnLoadObj>();
    auto* scopes = root.AddComponent<GameDataScopes>();
    const GameCatalogues& catalogues = Catalogues();
    scopes->inventoryItemDataConfig = catalogues.inventoryItemDataConfig;
    scopes->mapBattleDataConfig = catalogues.mapBattleDataConfig;
    scopes->currencyItemDataConfig = catalogues.currencyItemDataConfig;
}

} // namespace

void RegisterStartupScenes() {
    RegisterAudioContent(); // the first start-up template
    RegisterLogConsoleContent();
    Eng::SceneManager::RegisterScene("Logo", BuildLogoScene);
    Eng::SceneManager::RegisterScene("Loading", BuildLoadingScene);
    Eng::Assets::RegisterTemplate(Main::kLoadingSceneControllerPath, BuildLoadingSceneController);
    Eng::Assets::RegisterTemplate(kGameDataScopesTemplate, BuildGameDataScopes);
}

void RegisterStartupContent() {
    RegisterStartupScenes();
    static bool hookAdded = false;
    if (hookAdded) return;
    hookAdded = true;
    Eng::Engine::AddStartupHook(&Main::OnRuntimeMethodLoad);
}

} // namespace Content
