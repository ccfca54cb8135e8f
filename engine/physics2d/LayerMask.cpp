/*
 * Builds layer bit masks and keeps the one table of layer names that the whole program shares. The
 * name-based GetMask finds its bits through NameToLayer, so names have to be set before it is
 * called.
 */
#include "engine/physics2d/LayerMask.h"

#include <array>

namespace Eng {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
} // namespace

uint32_t LayerMask::GetMask(std::initializer_list<int> layers) {
    // Layers {0, 3, 40} give 1 | 8 = 9.
    uint32_t mask = 0;
    for (int layer : layers)
        if (layer >= 0 && layer < 32) mask |= 1u << layer;
    return mask;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) return;
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so an empty name would match the first of them.
    if (name.empty()) return -1;
    auto& names = Names();
    // When layers share a name, the lowest number wins.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<size_t>(layer)];
}

} // namespace Eng
