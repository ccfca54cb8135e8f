#pragma once
// Conversions between screen points and canvas rectangles. `camera` is the canvas's event camera:
// nullptr for an overlay canvas (world units are screen pixels), the canvas's worldCamera for a
// ScreenSpaceCamera canvas (Canvas::eventCamera() answers it; so do PointerEventData's
// pressEventCamera and enterEventCamera).
#include "engine/math/Vec.h"

namespace Eng {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point where the screen ray meets the rect's plane, in the rect's local space (relative
    // to its pivot, like rect()). False (leaving `localPoint` alone) when the ray runs parallel to
    // the plane, misses it behind the camera, or the rect is scaled to nothing.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                   Vec2& localPoint);
    // The same point in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                   Vec3& worldPoint);
    // True when the screen point falls inside rect() (minimum edges in, maximum edges out).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera);
    // A world point on the screen: its x and y for no camera, else the camera's projection.
    static Vec2 WorldToScreenPoint(const Camera* camera, Vec3 worldPoint);
};

} // namespace Eng
