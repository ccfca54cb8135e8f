/*
 * Keeps one icon per registered target under the map rectangle, stored by the target's instance
 * id. A register message drops the target's old icon, copies the template and places the copy
 * once. Nothing here follows a target afterwards, so one that moves has to register again to be
 * shown at its new place.
 */
#include "src/battle/hud/MiniMapRenderer.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

#include <algorithm>

namespace MorvaGames::Velk21::IngameUICommon {

namespace {
// Tells how far `value` lies along the stretch from origin to origin + size, as a share from 0 to
// 1. With origin -50 and size 100, 25 gives 0.75 and 80 is held at 1.
float Share(float value, float origin, float size) {
    if (size == 0.0f) return 0.0f;
    return std::clamp((value - origin) / size, 0.0f, 1.0f);
}
} // namespace

void MiniMapRenderer::Awake() {
    MorvaMessage::DisposableExtensions::DisposeOnDestroy(
        MorvaMessage::MorvaPipe::Subscriber<MiniMapItemRegisterPayload>(this, &MiniMapRenderer::OnMiniMapItemRegister), *this);
}

void MiniMapRenderer::OnDisable() {
    auto icons = std::move(_iconsByInstanceId);
    // A moved-from map is left in an unspecified state, so it is cleared explicitly before the
    // icons are destroyed.
    _iconsByInstanceId.clear();
    for (auto& [key, icon] : icons)
        if (Eng::RectTransform* rect = icon.get()) Eng::Destroy(&rect->gameObject());
}

void MiniMapRenderer::OnMiniMapItemRegister(MiniMapItemRegisterPayload data) {
    Eng::Transform* target = data.targetTransform.get();
    if (!target) return;
    const int32_t key = target->GetInstanceID();
    DropIcon(key);
    Eng::GameObject* iconTemplate = data.iconTemplate.get();
    Eng::RectTransform* map = mapRect.get();
    if (!iconTemplate || !map) return;
    Eng::GameObject* copy = Eng::Instantiate(*iconTemplate, map);
    auto* icon = copy->transformAs<Eng::RectTransform>();
    if (!icon) {
        // The copy has no rectangle to place and is not in the map yet, so no later DropIcon would
        // find it; it has to be destroyed here.
        Eng::Destroy(copy);
        return;
    }
    icon->SetAnchoredPosition(WorldToMinimap(target->position()));
    icon->SetLocalRotation(target->localRotation());
    _iconsByInstanceId[key] = Eng::Ref<Eng::RectTransform>(icon);
}

Eng::Vec2 MiniMapRenderer::WorldToMinimap(Eng::Vec3 worldPos) const {
    const float u = Share(worldPos.x, worldOrigin.x, worldSize.x);
    const float v = Share(worldPos.y, worldOrigin.y, worldSize.y);
    const Eng::RectTransform* map = mapRect.get();
    const Eng::Rect area = map ? map->rect() : Eng::Rect{};
    // The share counts from the lower left corner, the result from the centre, hence the 0.5. On a
    // map 200 wide a share of 0.75 gives 0.25 x 200 = 50, and a share of 0 gives -100.
    return {(u - 0.5f) * area.width, (v - 0.5f) * area.height};
}

void MiniMapRenderer::RemoveIcon(Eng::Transform* target) {
    if (target) DropIcon(target->GetInstanceID());
}

Eng::RectTransform* MiniMapRenderer::IconOf(int32_t targetInstanceId) const {
    auto it = _iconsByInstanceId.find(targetInstanceId);
    return it == _iconsByInstanceId.end() ? nullptr : it->second.get();
}

void MiniMapRenderer::DropIcon(int32_t key) {
    auto it = _iconsByInstanceId.find(key);
    if (it == _iconsByInstanceId.end()) return;
    // The icon may have been destroyed by other means already; its entry is erased either way.
    if (Eng::RectTransform* old = it->second.get()) Eng::Destroy(&old->gameObject());
    _iconsByInstanceId.erase(it);
}

} // namespace MorvaGames::Velk21::IngameUICommon
