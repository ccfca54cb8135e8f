#pragma once
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Eng {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A loaded scene: its root objects in order.
class Scene {
public:
    const std::string& name() const { return _name; }
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class Lifecycle;

    void AddRoot(std::shared_ptr<GameObject> go);
    std::shared_ptr<GameObject> RemoveRoot(GameObject* go);

    std::string _name;
    int _handle = 0;
    bool _loaded = false;
    bool _building = false; // objects made while a scene is being built wake after the build
    bool _persistent = false;
    std::vector<std::shared_ptr<GameObject>> _roots;
};

// A scene load in progress. Completes after the new scene's Awake/OnEnable.
struct SceneLoadHandle {
    std::string sceneName;
    Task<void> task;
    bool IsDone() const { return task.IsCompleted(); }
    float PercentComplete() const { return IsDone() ? 1.0f : 0.0f; }
    auto operator co_await() const noexcept { return task.operator co_await(); }
};

// Loads and unloads scenes by name. Scene content comes from builders registered by name.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Registers the builder of a scene (content does this at start).
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);

    // Starts a load; it runs in a later task pass, never inside the call. A scene name without
    // a builder makes the task fail.
    static SceneLoadHandle LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Fails (the task faults) when no loaded scene has that name.
    static Task<void> UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    // Keeps a root object (and its children) when a scene is loaded in single mode. On a child
    // it warns and keeps the child's root.
    static void DontDestroyOnLoad(GameObject* go);

    // Builds a scene at once (used by the engine to create the first empty scene, and by tests).
    static Scene* CreateScene(const std::string& name);

private:
    static void TearDownScenes(const std::vector<Scene*>& scenes);
    static void DoLoad(const std::string& name, LoadSceneMode mode);
    static Task<void> LoadRoutine(std::string name, LoadSceneMode mode);
    static Task<void> UnloadRoutine(std::string name);
};

inline void DontDestroyOnLoad(GameObject* go) { SceneManager::DontDestroyOnLoad(go); }

} // namespace Eng
