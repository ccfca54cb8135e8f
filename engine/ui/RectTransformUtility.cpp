/*
 * Turns screen points into points on a rectangle's plane by casting a ray, and turns world points
 * back into screen points. ScreenRay builds the ray, Intersect solves the hit in world and local
 * space at once, and the public queries each hand out one part of that result. They work through
 * local variables, so a failed query leaves the caller's output untouched.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Eng {
namespace {

// The screen ray: origin and direction in world space.
void ScreenRay(Vec2 screenPoint, const Camera* camera, Vec3& origin, Vec3& direction) {
    if (!camera) {
        origin = {screenPoint.x, screenPoint.y, 0};
        direction = {0, 0, 1};
        return;
    }
    origin = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    // Left unnormalised, which is harmless: the tests below scale with its length, and t is
    // measured in multiples of it.
    direction = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1}) - origin;
}

// Solves hit = o + a X + b Y in the rect's plane (spanned by its scaled local x and y axes).
bool Intersect(const RectTransform& rect, Vec2 screenPoint, const Camera* camera, Vec3& world, Vec2& local) {
    const Matrix4x4 m = rect.localToWorldMatrix();
    const Vec3 o = m.MultiplyPoint3x4({0, 0, 0});
    const Vec3 axisX = m.MultiplyVector({1, 0, 0});
    const Vec3 axisY = m.MultiplyVector({0, 1, 0});
    const Vec3 normal = Vec3::Cross(axisX, axisY);
    const double xx = Vec3::Dot(axisX, axisX), yy = Vec3::Dot(axisY, axisY), xy = Vec3::Dot(axisX, axisY);
    const double det = xx * yy - xy * xy;
    // det is xx * yy times the squared sine of the angle between the axes, so the limit is
    // relative and tiny but well-shaped rects pass. The negated comparison also rejects NaN.
    if (!(xx * yy > 0) || det <= 1e-12 * xx * yy) return false; // scaled to a line or a point

    Vec3 rayOrigin, rayDir;
    ScreenRay(screenPoint, camera, rayOrigin, rayDir);
    const float denom = Vec3::Dot(rayDir, normal);
    if (std::fabs(denom) <= 1e-6f * normal.magnitude() * rayDir.magnitude()) return false; // edge-on
    const float t = Vec3::Dot(o - rayOrigin, normal) / denom;
    // Without a camera the ray starts at z 0 and the rect may lie on either side, so a negative t
    // is accepted there.
    if (camera && t < 0) return false; // behind the camera
    world = rayOrigin + rayDir * t;

    const Vec3 d = world - o;
    const double dx = Vec3::Dot(d, axisX), dy = Vec3::Dot(d, axisY);
    // Cramer's rule on the two dot products, which undoes scale and skew. With unskewed axes and
    // axisX of length 2, a hit 10 world units along x gives dx 20, xx 4 and local x 5.
    local = {static_cast<float>((dx * yy - dy * xy) / det), static_cast<float>((dy * xx - dx * xy) / det)};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

} // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec2& localPoint) {
    Vec3 world;
    Vec2 local;
    if (!Intersect(rect, screenPoint, camera, world, local)) return false;
    localPoint = local;
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec3& worldPoint) {
    Vec3 world;
    Vec2 local;
    if (!Intersect(rect, screenPoint, camera, world, local)) return false;
    worldPoint = world;
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vec3 worldPoint) {
    if (!camera) return worldPoint.xy();
    return camera->WorldToScreenPoint(worldPoint).xy();
}

} // namespace Eng
