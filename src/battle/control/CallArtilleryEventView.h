#pragma once
#include "src/battle/control/CallArtilleryPayloads.h"
#include "src/battle/control/KeptQueue.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/l10n/Localization.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace MorvaGames::Velk21::GameBattleController {

// Announces every artillery call with a blinking banner, one call after another in the order
// they came.
class CallArtilleryEventView : public Eng::Behaviour {
public:
    Eng::Ref<Eng::CanvasGroup> toastView; // the banner
    Eng::Ref<Eng::Text> txtContent;
    Eng::Color colorAlly = Eng::Color::green();
    Eng::Color colorEnemy = Eng::Color::red();
    Eng::Ref<Eng::Image> imgBackground;
    Eng::Ref<Eng::AudioClip> sfxAllyShotDown;  // editor data; not played
    Eng::Ref<Eng::AudioClip> sfxEnemyShotDown; // editor data; not played


    // Queues the call; starts a banner when none is running.
    void OnShotDownEvent(CallArtilleryPayload data);
    // Shows the oldest queued call: its side's text and colour, a blink (to 1 in 0.2 s, then to
    // 0.5, 1, 0.5, 1 in 0.3 s each), a hold of 2 s (0.5 s when another call waits by then) and a
    // fade out in 0.2 s; then the next one. Nothing with an empty queue.
    void EventRun();

    bool IsProcessing() const { return _isProcessing; }
    size_t Waiting() const { return _shotDataPayloadQueue.size(); }

protected:
    // Subscribes OnShotDownEvent for the view's lifetime.
    void Awake() override;

private:
    void HoldAndFadeOut();
    void Finished();
    // The text of a side's alert: looked up at the first banner and kept, and told again by the
    // localisation after every change of language.
    const std::string& AlertText(bool ally);
    void OnAllyAlertText(const std::string& text) { _allyAlertText = text; }
    void OnEnemyAlertText(const std::string& text) { _enemyAlertText = text; }

    Eng::LocalizedString _allyAlert;
    Eng::LocalizedString _enemyAlert;
    std::string _allyAlertText;
    std::string _enemyAlertText;

    KeptQueue<CallArtilleryPayload> _shotDataPayloadQueue;
    bool _isProcessing = false;
};

} // namespace MorvaGames::Velk21::GameBattleController
