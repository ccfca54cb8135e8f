/*
 * Answers size queries by trying an object's components in a fixed order, and runs the layout pass
 * over the registered fitters and groups. A layout group may query its children's sizes in turn,
 * so one query can walk down a whole subtree. Results are not cached, so each query reflects the
 * sizes and text at that moment.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/detail/LayoutRegistry.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Eng {

namespace detail {
LayoutRegistry& LayoutRegistry::Current() { return Engine::Current().Service<LayoutRegistry>(); }
} // namespace detail

namespace {

enum class Kind { Min, Preferred, Flexible };

template <class T>
T* Enabled(const GameObject& go) {
    for (T* c : go.GetComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

float ElementValue(const LayoutElement& e, Kind k, int axis) {
    switch (k) {
    case Kind::Min: return axis == 0 ? e.minWidth : e.minHeight;
    case Kind::Preferred: return axis == 0 ? e.preferredWidth : e.preferredHeight;
    case Kind::Flexible: return axis == 0 ? e.flexibleWidth : e.flexibleHeight;
    }
    return -1;
}

float Size(const RectTransform& rt, int axis, Kind k) {
    const GameObject& go = rt.gameObject();
    if (LayoutElement* e = Enabled<LayoutElement>(go)) {
        const float v = ElementValue(*e, k, axis);
        // Each size falls through on its own: with preferredWidth 200 and minWidth -1 only the
        // preferred width is settled here. Zero counts as set.
        if (v >= 0) return v;
    }
    // An enabled group settles the size, so a Text or Image on the same object is not consulted.
    if (LayoutGroup* g = Enabled<LayoutGroup>(go)) {
        switch (k) {
        case Kind::Min: return g->MinSize(axis);
        case Kind::Preferred: return g->PreferredSize(axis);
        case Kind::Flexible: return g->FlexibleSize(axis);
        }
    }
    if (k != Kind::Preferred) return 0;
    if (Text* t = Enabled<Text>(go)) return t->preferredSize()[axis];
    if (Image* i = Enabled<Image>(go))
        if (Sprite* s = i->sprite()) {
            Canvas* c = i->canvas();
            // A sprite size of 0.64 at 100 pixels per unit gives 64; 100 is also assumed when
            // there is no canvas.
            return (s->size * (c ? c->referencePixelsPerUnit() : 100.0f))[axis];
        }
    return 0;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Copies the live, enabled items into a list first, so that SetLayout does not run while the
// registry is being walked.
template <class T>
std::vector<std::pair<int, T*>> ByDepth(const detail::Registry<T>& registry) {
    std::vector<std::pair<int, T*>> out;
    registry.ForEach([&](T* item, uint64_t) {
        if (item->IsAlive() && item->isActiveAndEnabled()) out.emplace_back(Depth(item->transform()), item);
    });
    return out;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return Size(rect, axis, Kind::Min); }
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) { return Size(rect, axis, Kind::Preferred); }
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) { return Size(rect, axis, Kind::Flexible); }

void LayoutUtility::RebuildAll() {
    auto& reg = detail::LayoutRegistry::Current();
    if (reg.groups.size() == 0 && reg.fitters.size() == 0) return;
    auto fitters = ByDepth(reg.fitters);
    // Inner fitters go first because a group measures an uncontrolled child by its current size,
    // which must be final before an outer fitter reads it.
    std::stable_sort(fitters.begin(), fitters.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, f] : fitters) f->SetLayout();
    auto groups = ByDepth(reg.groups);
    // The reverse order: an outer group may resize an inner one, which then has to divide up its
    // new rectangle. The stable sort keeps registry order among equal depths.
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [depth, g] : groups) g->SetLayout();
}

} // namespace Eng
