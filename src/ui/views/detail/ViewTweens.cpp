/*
 * Builds an alpha tween whose getter and setter reach the group through a captured Ref, not a raw
 * pointer.
 */
#include "src/ui/views/detail/ViewTweens.h"

#include "engine/ui/Canvas.h"

namespace MorvaGames::Core::UINavigator::detail {

Eng::Tweener FadeGroup(Eng::CanvasGroup& group, float to, float duration) {
    Eng::Ref<Eng::CanvasGroup> g(group);
    return Eng::Tween::To<float>(
        Eng::Ref<Eng::Object>(&group), [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration);
}

} // namespace MorvaGames::Core::UINavigator::detail
