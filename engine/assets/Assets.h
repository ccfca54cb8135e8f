#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <functional>
#include <string>

namespace Eng {

// How a load by key ended.
enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

// The outcome of a load by key: on success the asset, on failure a message naming the key.
template <class T>
struct AssetLoadResult {
    AsyncOperationStatus status = AsyncOperationStatus::None;
    T* asset = nullptr;
    std::string error;
    bool Succeeded() const { return status == AsyncOperationStatus::Succeeded; }
};

// Templates and resources by key. A template is a GameObject hierarchy kept outside every scene
// that never wakes; it is built by its registered builder the first time it is asked for and is
// then kept (and may be changed at run time: later copies carry the change).
class Assets {
public:
    using TemplateBuilder = std::function<void(GameObject& root)>;

    // Content registers builders at start, by asset key or resource path.
    static void RegisterTemplate(const std::string& key, TemplateBuilder builder);
    // Same, with a Transform subclass (RectTransform for views) at the template's root.
    template <class TTransform>
    static void RegisterTemplateWith(const std::string& key, TemplateBuilder builder) {
        RegisterTemplateImpl(key, std::move(builder), &MakeRoot<TTransform>);
    }
    static bool HasTemplate(const std::string& key);

    // The template of a key, built on first use; nullptr for an unknown key.
    static GameObject* GetTemplate(const std::string& key);
    // A template that is not registered under a key (content and tests build these directly).
    static GameObject* CreateTemplate(std::string name);
    template <class TTransform>
    static GameObject* CreateTemplateWith(std::string name) {
        return KeepUnnamed(MakeRoot<TTransform>(std::move(name)));
    }

    // Resource loading by path (same registry).
    static GameObject* Load(const std::string& path) { return GetTemplate(path); }

    // Loads an asset by key; never completes in the frame of the call. Fails for an unknown key.
    static Task<GameObject*> LoadAsync(std::string key);
    // The same load answered with a status instead of a failure: Failed, with a message naming
    // the key, when the key is unknown or its template cannot be built. Never completes in the
    // frame of the call.
    static Task<AssetLoadResult<GameObject>> LoadAssetAsync(std::string key);
    // Copies the key's template under `parent` (local placement) in a later frame and tracks the
    // copy for release. Fails, leaving no copy, when the key is unknown or the parent died meanwhile.
    static Task<GameObject*> InstantiateAsync(std::string key, Transform* parent = nullptr);
    // Destroys an instance made by InstantiateAsync; false for anything else.
    static bool ReleaseInstance(GameObject* instance);

    // Loads a scene by key (single or additive). It runs in a later task pass; the handle reports
    // progress and completes after the new scene has woken; an unknown key faults it with a
    // message naming the key. The scene is always activated on load; `priority` orders nothing
    // here (one load runs at a time) and is accepted for the callers that pass it.
    static SceneLoadHandle LoadSceneAsync(const std::string& key, LoadSceneMode mode = LoadSceneMode::Single,
                                          bool activateOnLoad = true, int priority = 100);

    // Number of frames a load takes (at least 1); tests may raise it.
    static void SetLoadFrames(int frames);

private:
    using RootFactory = std::shared_ptr<GameObject> (*)(std::string);
    template <class TTransform>
    static std::shared_ptr<GameObject> MakeRoot(std::string name) {
        auto go = GameObject::MakeWith<TTransform>(std::move(name));
        go->_isTemplate = true;
        return go;
    }
    static void RegisterTemplateImpl(const std::string& key, TemplateBuilder builder, RootFactory factory);
    static GameObject* KeepUnnamed(std::shared_ptr<GameObject> root);
};

struct AssetStore;

} // namespace Eng
