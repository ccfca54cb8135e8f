#pragma once
// The reward popup: one row per reward, invisible until its rows exist; closing it runs the
// currency burst check, so the counters count up and fly coins.
#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/ui/dialogs/Modal.h"

#include "engine/audio/AudioClip.h"
#include "engine/di/Container.h"

#include <memory>
#include <vector>

class RewardModal : public MorvaGames::Core::UINavigator::Modal, public Eng::DI::IInjectable {
public:
    // Where the rows go.
    Eng::Ref<Eng::Transform> contentReward;
    // The row template; it carries a RewardViewItem.
    Eng::Ref<Eng::GameObject> rewardViewItemTemplate;
    // Played each time the popup is enabled (may be empty).
    Eng::Ref<Eng::AudioClip> sfxPopupOpen;

    // Copies the row template under contentReward once per reward, in order, fills each copy and
    // then lets the popup show.
    void Setup(const std::vector<InventoryItemDataModel>& listReward);
    // Whether Setup has run.
    bool IsDoneSetup() const { return _doneSetup; }

    // Waits, checking once per frame, until the rows exist, then marks the view initialised.
    Eng::Task<void> Initialize() override;
    // Pops the popup, then runs the currency burst check.
    void OnClose() override;

    void Inject(Eng::DI::IObjectResolver& resolver) override;

protected:
    void OnEnable() override;

private:
    std::shared_ptr<CurrencyItemDataHolder> _currencyItemDataHolder;
    bool _doneSetup = false;
};
