#pragma once
#include "engine/core/Component.h"

namespace MorvaGames::Core::UINavigator {

// A small UI component updated by UIUpdateSystem instead of a per-frame callback of its own.
// It joins the shared list when it wakes and leaves it when it is destroyed; while listed it is
// updated whenever its own object's active flag is set (its parents and its enabled flag are not
// looked at).
class UIUpdateComp : public Eng::Behaviour {
public:
    // One step of the component, called by every UIUpdateSystem each frame.
    virtual void OnUpdate() = 0;


protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace MorvaGames::Core::UINavigator
