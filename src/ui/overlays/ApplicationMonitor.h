#pragma once
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// A busy overlay with a text, faded in and out on request. The last one to wake serves.
class ApplicationMonitor : public Eng::Behaviour {
public:
    // The overlay panel.
    Eng::Ref<Eng::CanvasGroup> loadingOverlay;
    // Its text; optional.
    Eng::Ref<Eng::Text> txtContentLoading;
    // Seconds of the fade, both ways.
    static constexpr float duration = 0.16f;

    // Sets the text; `process` true activates the overlay and starts its fade in, false fades
    // it out and then deactivates it. Started without waiting.
    static Eng::Task<void> Processing(bool process, std::string contentProcess);


protected:
    void Awake() override;
};

} // namespace MorvaGames::Core::UINavigator
