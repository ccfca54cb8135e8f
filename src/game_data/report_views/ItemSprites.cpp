/*
 * Maps sprite keys to sprites in one table shared by the whole process.
 */
#include "src/game_data/report_views/ItemSprites.h"

#include <unordered_map>

namespace {
std::unordered_map<std::string, Eng::Ref<Eng::Sprite>>& Table() {
    // Built on first use, so a registration during another file's static initialisation still
    // finds a constructed table.
    static std::unordered_map<std::string, Eng::Ref<Eng::Sprite>> table;
    return table;
}
} // namespace

void ItemSprites::Register(const std::string& key, Eng::Sprite* sprite) {
    if (key.empty()) return;
    Table()[key] = sprite;
}

Eng::Sprite* ItemSprites::Get(const std::string& key) {
    if (key.empty()) return nullptr;
    auto it = Table().find(key);
    return it == Table().end() ? nullptr : it->second.get();
}
