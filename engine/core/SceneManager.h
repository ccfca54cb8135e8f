#pragma once
#include "engine/core/Scene.h"
#include "engine/core/SceneLoadHandle.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <string>
#include <vector>

namespace Eng {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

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
