#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Eng {

// A set of layers (bit n = layer n, 0..31). Converts to and from the plain bit set.
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }

    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    static constexpr uint32_t Nothing = 0u;

    // The mask of the given layer numbers; numbers outside 0..31 are ignored.
    static uint32_t GetMask(std::initializer_list<int> layers);
    // The mask of the named layers; unknown names are ignored.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr bool Contains(uint32_t mask, int layer) {
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
    }

    // Layer names (project settings). Layer 0 is "Default"; the others are unnamed until set.
    static void SetLayerName(int layer, std::string name);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or a number outside 0..31.
    static std::string LayerToName(int layer);
};

} // namespace Eng
