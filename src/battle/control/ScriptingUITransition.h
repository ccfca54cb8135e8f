#pragma once
#include "src/battle/control/ScriptingPayloads.h"
#include "src/ui/views/AnimationTransition.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace Velk21::GameBattleController {

// The banner that announces each phase: its name slides in, holds, slides out. A phase of the
// combined kind (OffensiveWithArtillery) is completed by the banner's end.
class ScriptingUITransition : public Eng::Behaviour {
public:
    Eng::Ref<Eng::CanvasGroup> uiTransition; // the banner
    Eng::Ref<Eng::Text> txtText;             // its label
    float durationShow = 2.0f;               // seconds the banner holds
    std::shared_ptr<MorvaGames::Core::UINavigator::AnimationTransition> animIn;
    std::shared_ptr<MorvaGames::Core::UINavigator::AnimationTransition> animOut;
    std::shared_ptr<Eng::AudioClip> sfxTransition;

    // Starts a banner for the phase type without waiting for it.
    void OnScriptingRunning(ScriptingRunningPayload payload);


protected:
    void Awake() override;

private:
    Eng::Task<void> ShowTransition(ScriptingType type);
};

} // namespace Velk21::GameBattleController
