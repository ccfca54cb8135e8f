/*
 * Sorts colour keys once on construction, so that Evaluate can scan for the first key at or after
 * the time.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace Eng {

Gradient::Gradient(std::vector<Key> keys) : _keys(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order and make a hard step from the first to
    // the last.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    if (_keys.empty()) return Color::white();
    const float t = Mathf::Clamp01(time);
    if (t <= _keys.front().time) return _keys.front().color;
    for (size_t i = 1; i < _keys.size(); ++i) {
        const Key& a = _keys[i - 1];
        const Key& b = _keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span <= 0 ? b.color : Color::Lerp(a.color, b.color, (t - a.time) / span);
        }
    }
    return _keys.back().color;
}

} // namespace Eng
