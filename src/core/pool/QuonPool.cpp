#include "src/core/pool/QuonPoolManager.h"

#include "engine/core/Engine.h"

#include <stdexcept>
#include <unordered_map>

namespace MorvaGames::QuonPool {

namespace {
std::unordered_map<int32_t, std::vector<QuonPoolEntry>>& Pools() {
    static std::unordered_map<int32_t, std::vector<QuonPoolEntry>> pools;
    return pools;
}
} // namespace

// ---- QuonPoolObject --------------------------------------------------------------------------

void QuonPoolObject::ReturnToPool() {
    isOnPool = true;
    gameObject().SetActive(false);
}

void QuonPoolObject::OnDisable() { isOnPool = true; }

void QuonPoolObject::OnDestroy() { QuonPoolManager::Release(&gameObject(), templateId); }

// ---- QuonPoolManager -------------------------------------------------------------------------

Eng::GameObject* QuonPoolManager::Take(Eng::GameObject* templateObject, bool activeObject) {
    return TakeQPO(templateObject, activeObject);
}

Eng::GameObject* QuonPoolManager::TakeQPO(Eng::GameObject* templateObject, bool activeObject) {
    if (!templateObject || !templateObject->IsAlive())
        throw std::invalid_argument("templateObject: the template to take a copy of is missing");
    const int32_t templateId = templateObject->GetInstanceID();
    auto& list = GetPool(templateId);

    // Newest first. A copy that is dead, or only waiting for its destroy at the end of the
    // frame, is never handed out; its entry goes.
    for (size_t i = list.size(); i-- > 0;) {
        Eng::GameObject* go = list[i].gameObject.get();
        QuonPoolObject* qpo = list[i].poolObject.get();
        if (!go) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!qpo || !qpo->isOnPool) continue;
        Eng::Ref<QuonPoolObject> taken = qpo;
        // Activation runs the copy's OnEnable; `list` may change under it, so no entry is
        // touched after this point.
        if (activeObject) go->SetActive(true);
        if (auto* p = taken.get()) p->isOnPool = false;
        return go;
    }

    Eng::GameObject* copy = Eng::Instantiate(*templateObject);
    copy->SetActive(activeObject);
    auto* qpo = copy->GetComponent<QuonPoolObject>();
    if (!qpo) qpo = copy->AddComponent<QuonPoolObject>();
    // After SetActive: deactivating a copy whose template carries the component has just
    // marked it free through OnDisable.
    qpo->isOnPool = false;
    qpo->templateId = templateId;
    GetPool(templateId).push_back({Eng::Ref<Eng::GameObject>(copy), copy->GetInstanceID(), Eng::Ref<QuonPoolObject>(qpo)});
    return copy;
}

std::vector<QuonPoolEntry>& QuonPoolManager::GetPool(int32_t templateId) { return Pools()[templateId]; }

void QuonPoolManager::Release(Eng::GameObject* gameObject, int32_t templateId) {
    if (!gameObject) return;
    auto& pools = Pools();
    auto it = pools.find(templateId);
    if (it == pools.end()) return;
    auto& list = it->second;
    const int32_t id = gameObject->GetInstanceID();
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].instanceId == id) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace MorvaGames::QuonPool
