#pragma once

namespace Eng {

// Inner margins of a layout, in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

} // namespace Eng
