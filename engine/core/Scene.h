#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Eng {

class GameObject;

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

} // namespace Eng

#include "engine/core/SceneManager.h"
