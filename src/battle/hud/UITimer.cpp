#include "src/battle/hud/UITimer.h"

#include "engine/l10n/Format.h"

#include <cmath>
#include <cstdint>

namespace MorvaGames::Velk21::IngameUICommon {

namespace {
std::string TwoDigits(int32_t value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); }
} // namespace

std::string UITimer::FormatTime(float seconds, const std::string& format) {
    // Whole seconds rounded down; the battle logic's last write at a time-out can lie just
    // below zero, which must not show as "00:-1".
    // (Not a number compares false and reads 0; a time past the 32-bit range saturates.)
    int32_t whole = 0;
    if (seconds > 0.0f) whole = seconds >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(std::floor(seconds));
    return Eng::Format(format, TwoDigits(whole / 60), TwoDigits(whole % 60));
}

void UITimer::Update() {
    Eng::Text* text = txtTime.get();
    if (!text || !gameDataSo) return;
    text->SetText(FormatTime(gameDataSo->TimeBattle(), timeFormat));
}

} // namespace MorvaGames::Velk21::IngameUICommon
