#pragma once
// A colour gradient over 0 to 1: colour keys blended linearly between their times.
#include "engine/math/Color.h"

#include <vector>

namespace Eng {

class Gradient {
public:
    struct Key {
        float time = 0;  // 0 to 1
        Color color;
    };

    Gradient() = default;
    // Keys in any order; they are kept sorted by time.
    explicit Gradient(std::vector<Key> keys);

    const std::vector<Key>& keys() const { return _keys; }
    // The colour at `time` (clamped to 0..1): the nearest key outside the keys' span, a linear
    // blend between the two keys around it inside. White without keys.
    Color Evaluate(float time) const;

private:
    std::vector<Key> _keys;
};

} // namespace Eng
