/*
 * Fills an item row from an id and an amount. Both Setup overloads keep the numeric id, look up
 * the sprite key for their side and build a name key, then share Show. UpdateCount goes straight
 * to the amount label and leaves picture and name alone.
 */
#include "src/game_data/report_views/InventoryStatView.h"

#include "src/core/language/LocaleInventoryHelper.h"
#include "src/game_data/report_views/ItemSprites.h"

#include "engine/l10n/Format.h"

namespace {
constexpr const char* kAllyNameKey = "weapon_{0}";
constexpr const char* kEnemyNameKey = "enemy_weapon_{0}";
} // namespace

void InventoryStatView::Setup(IDInventoryItem id, int64_t amount) {
    idInventoryItem = EnumToInt(id);
    SpriteKey sprite = battleReportSpriteConfig ? battleReportSpriteConfig->GetSpriteAlly(id) : SpriteKey{};
    // Player item 7 gets the name key "weapon_7", where enemy 7 gets "enemy_weapon_7".
    Show(sprite, Eng::Format(kAllyNameKey, idInventoryItem), amount);
}

void InventoryStatView::Setup(IDEnemyInventoryItem id, int64_t amount) {
    idInventoryItem = EnumToInt(id);
    SpriteKey sprite = battleReportSpriteConfig ? battleReportSpriteConfig->GetSpriteEnemy(id) : SpriteKey{};
    Show(sprite, Eng::Format(kEnemyNameKey, idInventoryItem), amount);
}

void InventoryStatView::UpdateCount(int32_t amount) { ShowAmount(amount); }

void InventoryStatView::Show(const SpriteKey& sprite, const std::string& nameKey, int64_t amount) {
    if (imgIcon) imgIcon->SetSprite(ItemSprites::Get(sprite));
    ShowAmount(amount);
    if (txtName) txtName->SetText(MorvaGames::LocaleInventoryHelper::GetLocale(nameKey));
}

void InventoryStatView::ShowAmount(int64_t amount) {
    // With the default format, 25 is shown as "x25".
    if (txtAmount) txtAmount->SetText(Eng::Format(amountFormat, amount));
}
