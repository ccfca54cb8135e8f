#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"

namespace Content {

// Plays the intro over the home screen on the very first start of the game (a stored flag keeps
// it from playing again): the intro's text settles into `menuBackground` when it is over.
class FirstStartIntro : public Eng::Behaviour {
public:
    // The menu's background (shown and hidden by the intro, and the text's place afterwards).
    Eng::Ref<Eng::GameObject> menuBackground;
    // Where the intro is made (on top of the screens).
    Eng::Ref<Eng::Transform> layer;

protected:
    void Start() override;

private:
    Eng::Task<void> Play();
};

} // namespace Content
