#include "content/startup/StartupContent.h"

#include "content/Content.h"
#include "content/audio/AudioContent.h"
#include "content/debugger/LogConsoleContent.h"
#include "content/ui/UiLook.h"
#include "content/startup/ActivateWhenLoaded.h"
#include "content/startup/BattleStart.h"
#include "content/startup/FollowAlpha.h"
#include "content/startup/SplashAnimContent.h"
#include "content/startup/StartupLook.h"
#include "content/language/LanguageContent.h"
#include "content/ui/LoadingOverlayContent.h"

#include "src/core/app/DontDestroyOnLoadObj.h"
#include "src/front_end/setting/DisplayFPSManager.h"
#include "src/front_end/loading/LoadingController.h"
#include "src/front_end/loading/LoadingDataFlag.h"
#include "src/front_end/loading/LoadingSceneController.h"
#include "src/front_end/loading/ShowSplash.h"
#include "src/game_data/startup/CommonScope.h"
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

constexpr float kEmblemScreenSize = 288; // pixels on the reference screen
const Eng::Color kBackground = UiLook::kBackground;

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
    image->SetSprite(StartupEmblem());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    image->SetColor(Eng::Color(1, 1, 1, 0)); // faded in by the splash
    Rect(*logo)->SetAnchoredPosition({0, 70});

    // The title under the emblem, fading in with it.
    Eng::GameObject* title = Eng::GameObject::CreateWith<Eng::RectTransform>("Title", &root->transform());
    Rect(*title)->SetAnchors({0, 0.5f}, {1, 0.5f});
    Rect(*title)->SetSizeDelta({0, 110});
    Rect(*title)->SetAnchoredPosition({0, -150});
    auto* text = title->AddComponent<Eng::Text>();
    text->SetText(kGameTitle);
    text->SetFontSize(76);
    text->SetBold(true);
    text->SetAlignment(Eng::TextAnchor::MiddleCenter);
    text->SetColor(UiLook::kAccent.WithAlpha(0));
    text->SetRaycastTarget(false);
    auto* follow = title->AddComponent<FollowAlpha>();
    follow->source = image;
    follow->target = text;

    auto* splash = root->AddComponent<ShowSplash>();
    splash->keyLoadScene = "Loading";
    splash->delay = kSplashDelayMs;
    splash->splashImage = image;
}

// "Loading": the loading screen, the marker the start-up hook waits for, and the loading
// controller with its scope, held inactive until the run's persistent objects (the root scope
// among them) exist. A run started at a battle has it open that battle after loading.
void BuildLoadingScene(Eng::Scene&) {
    Eng::Text* status = BuildLoadingScreen();
    Eng::GameObject* flag = Eng::GameObject::Create("LoadingDataFlag");
    flag->AddComponent<LoadingDataFlag>();

    Eng::GameObject* controllerObject = Eng::GameObject::Create("LoadingController");
    controllerObject->SetActive(false);
    auto* scope = controllerObject->AddComponent<CommonScope>();
    auto* controller = controllerObject->AddComponent<Velk21::Loading::LoadingController>();
    controller->sceneHome = SceneEnum::HomeMenu;
    const SceneAfterLoading next = TakeSceneAfterLoading();
    controller->sceneNext = next.scene;
    controller->battleNext = next.battle;
    controller->txtProcess = status;
    scope->_injectableComponents = {Eng::Ref<Eng::Component>(controller)};
    flag->AddComponent<ActivateWhenLoaded>()->target = controllerObject;
}

// The loading controller and its list of the run's persistent objects: the sound manager first
// (it must serve the loading overlay's first sound), the root scope, the loading overlay (its
// scope takes the interstitial controller from the root), then the language manager.
void BuildLoadingSceneController(Eng::GameObject& root) {
    auto* controller = root.AddComponent<Velk21::Loading::LoadingSceneController>();
    controller->listObjsToLoad = {kSoundManagerTemplate, kGameDataScopesTemplate, kLoadingOverlayTemplate,
                                  kLanguageManagerTemplate};
    if (LogConsoleEnabled()) controller->listObjsToLoad.push_back(kLogConsoleTemplate);
}

void BuildGameDataScopes(Eng::GameObject& root) {
    root.AddComponent<MorvaGames::DontDestroyOnLoadObj>();
    auto* scopes = root.AddComponent<GameDataScopes>();
    // The player's frame rate, applied at start-up before any settings page shows it.
    root.AddComponent<Velk21::Setting::DisplayFPSManager>();
    const GameCatalogues& catalogues = Catalogues();
    scopes->inventoryItemDataConfig = catalogues.inventoryItemDataConfig;
    scopes->mapBattleDataConfig = catalogues.mapBattleDataConfig;
    scopes->currencyItemDataConfig = catalogues.currencyItemDataConfig;
}

} // namespace

void RegisterStartupScenes() {
    RegisterAudioContent(); // the first start-up template
    RegisterLogConsoleContent();
    RegisterLoadingOverlayContent();
    Eng::SceneManager::RegisterScene("Logo", BuildLogoScene);
    RegisterSplashAnimScene();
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
