/*
 * Fills the badge once at start from the matching entry; difficulty number 2, for instance, looks
 * up the text key diff_2_str, and without an entry nothing changes.
 */
#include "src/battle/control/GameDiffView.h"

#include "src/core/language/LocaleHelper.h"

#include "engine/l10n/Format.h"

namespace Velk21::GameBattleController {

void GameDiffView::Start() {
    const auto picked = GetCurrentDiffData();
    if (picked.IsEmpty()) return;
    if (auto* image = icon.get()) image->SetSprite(picked.diffData.icon.get());
    if (auto* text = txtDiff.get())
        text->SetText(MorvaGames::LocaleHelper::GetLocale(Eng::Format("diff_{0}_str", static_cast<int>(CurrentDiffType()))));
}

} // namespace Velk21::GameBattleController
