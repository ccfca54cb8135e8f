#pragma once
#include "src/core/pool/QuonPoolObject.h"

#include "engine/core/Component.h"
#include "engine/log/Log.h"

#include <cstdint>
#include <vector>

namespace MorvaGames::QuonPool {

// One pooled copy of a template, in the order the copies were made.
struct QuonPoolEntry {
    Eng::Ref<Eng::GameObject> gameObject;
    int32_t instanceId = 0; // kept so a copy can be released while it is being destroyed
    Eng::Ref<QuonPoolObject> poolObject;
};

// A process-wide pool of scene objects copied from templates, keyed by the template's
// instance id. Main thread only. The lists survive scene loads; copies that die with their
// scene leave them.
class QuonPoolManager {
public:
    QuonPoolManager() = delete;

    // A free copy of `templateObject` (the most recently made free one first), or a new copy
    // without a parent. With `activeObject` the copy is activated; without, a free copy keeps
    // its (inactive) state and a new copy is made inactive. Throws std::invalid_argument for
    // a missing template.
    static Eng::GameObject* Take(Eng::GameObject* templateObject, bool activeObject);
    static Eng::GameObject* Take(Eng::GameObject& templateObject, bool activeObject) {
        return Take(&templateObject, activeObject);
    }

    // Component T of the taken copy; nullptr (and an info log line) when the copy has none.
    // The copy stays taken either way.
    template <class T>
    static T* Take(Eng::GameObject* templateObject, bool activeObject) {
        Eng::GameObject* go = TakeQPO(templateObject, activeObject);
        if (T* component = go->GetComponent<T>()) return component;
        Eng::Log::Info("Cannot Parse Type T");
        return nullptr;
    }
    template <class T>
    static T* Take(Eng::GameObject& templateObject, bool activeObject) {
        return Take<T>(&templateObject, activeObject);
    }

    // The working step of both Take forms.
    static Eng::GameObject* TakeQPO(Eng::GameObject* templateObject, bool activeObject);

    // The list of a template id, made empty when absent.
    static std::vector<QuonPoolEntry>& GetPool(int32_t templateId);

    // Removes every entry of `gameObject` from the list of `templateId`.
    static void Release(Eng::GameObject* gameObject, int32_t templateId);
};

} // namespace MorvaGames::QuonPool
