#pragma once
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/game_data/records/Catalogues.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <deque>
#include <memory>

namespace MorvaGames::Velk21::IngameUICommon {

// Announces every destroyed gun with a banner, one after another in the order they fell: the
// item's picture and "enemy gun down" on the enemy colour, or "your gun was destroyed" on the
// player's colour.
class IngameToastShotDownEventController : public Eng::Behaviour {
public:
    static constexpr const char* kEnemyKey = "shotdown_weapon_str";
    static constexpr const char* kAllyKey = "your_weapon_was_destroyed_str";

    Eng::Ref<Eng::CanvasGroup> toastView; // the banner
    Eng::Ref<Eng::Image> sprIcon;
    std::shared_ptr<const BattleReportSpriteConfig> inventoryItemDataConfig;
    Eng::Ref<Eng::Text> txtContent;
    Eng::Color colorAlly = Eng::Color::green();
    Eng::Color colorEnemy = Eng::Color::red();
    Eng::Ref<Eng::Image> imgBackground;
    Eng::Ref<Eng::AudioClip> sfxAllyShotDown;  // editor data; not played
    Eng::Ref<Eng::AudioClip> sfxEnemyShotDown; // editor data; not played

    // Queues the report; starts a banner when none is running.
    void OnShotDownEvent(Velk43::Ammunition::ShotDownPayload data);
    // Shows the oldest queued report: its picture (the previous one stays when the item has
    // none), text and colour; fades in over 0.2 s, holds 2 s (0.5 s when another report waits
    // once the fade-in is done) and fades out over 0.2 s; then the next one. Nothing with an
    // empty queue.
    void EventRun();

    bool IsProcessing() const { return _isProcessing; }
    size_t Waiting() const { return _shotDataPayloadQueue.size(); }

protected:
    // Subscribes OnShotDownEvent for the controller's lifetime.
    void Awake() override;

private:
    void HoldAndFadeOut();
    void Finished();

    std::deque<Velk43::Ammunition::ShotDownPayload> _shotDataPayloadQueue;
    bool _isProcessing = false;
};

} // namespace MorvaGames::Velk21::IngameUICommon
