#pragma once
#include "src/battle/control/GameDataSO.h"

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace MorvaGames::Velk21::IngameUICommon {

// The countdown label: the battle's remaining time as minutes and seconds, refreshed each frame.
class UITimer : public Eng::Behaviour {
public:
    std::shared_ptr<EntitySystem::GameDataSO> gameDataSo; // the remaining time
    Eng::Ref<Eng::Text> txtTime;
    std::string timeFormat = "{0}:{1}"; // {0} minutes, {1} seconds

    // The label of `seconds` left: `format` with the whole minutes and the seconds past them,
    // each at least two digits ("03:07" for 187.6). A time below zero (the last frame of a
    // time-out) or not a number reads 00:00.
    static std::string FormatTime(float seconds, const std::string& format);

protected:
    // Writes the label from the remaining time (nothing without both).
    void Update() override;
};

} // namespace MorvaGames::Velk21::IngameUICommon
