/*
 * Keeps a per-engine registry of enabled cameras and converts points between screen, viewport and
 * world space. Conversions between screen and world go through viewport space, and both directions
 * take the view size from HalfExtents, so they agree with each other. Enabling a camera adds it to
 * the registry through its slot; disabling or destroying it removes it.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"

#include <cmath>

namespace Eng {
namespace {

struct CameraRegistry {
    detail::Registry<Camera> cameras;
};

CameraRegistry& Cameras() { return Engine::Current().Service<CameraRegistry>(); }

} // namespace

float Camera::aspect() const {
    if (_aspect > 0) return _aspect;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// Zero or a negative value means follow the screen, the same as ResetAspect.
void Camera::SetAspect(float value) { _aspect = value > 0 ? value : 0; }
void Camera::ResetAspect() { _aspect = 0; }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

void Camera::OnEnable() { Cameras().cameras.Add(this, _slot); }
void Camera::OnDisable() { Cameras().cameras.Remove(_slot); }
void Camera::OnDestroy() { Cameras().cameras.Remove(_slot); }

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    Cameras().cameras.ForEach([&](Camera* c, uint64_t) {
        // Once a tagged camera is found the rest are passed over, so the earliest one wins.
        if (tagged || !c->IsAlive() || !c->isActiveAndEnabled()) return;
        if (!first) first = c;
        if (c->CompareTag("MainCamera")) tagged = c;
    });
    return tagged ? tagged : first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!Engine::HasCurrent()) return out;
    Cameras().cameras.ForEach([&](Camera* c, uint64_t) {
        if (c->IsAlive() && c->isActiveAndEnabled()) out.push_back(c);
    });
    return out;
}

// z matters only in perspective: at 60 degrees and z = 10 the half height is 10 * tan(30 degrees),
// about 5.77.
Vec2 Camera::HalfExtents(float z) const {
    float halfHeight = orthographic ? orthographicSize : z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Transform& t = transform();
    const Vec2 half = HalfExtents(v.z);
    // Viewport 0..1 becomes -1..1 times the half extent: with a half width of 5, v.x = 0.75 lies
    // 2.5 to the right.
    const float x = (v.x * 2.0f - 1.0f) * half.x;
    const float y = (v.y * 2.0f - 1.0f) * half.y;
    return t.position() + t.right() * x + t.up() * y + t.forward() * v.z;
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    const Transform& t = transform();
    const Vec3 d = w - t.position();
    const float x = Vec3::Dot(d, t.right());
    const float y = Vec3::Dot(d, t.up());
    const float z = Vec3::Dot(d, t.forward());
    const Vec2 half = HalfExtents(z);
    // A perspective view has no extent at z = 0; the ratio then counts as 0, which gives the
    // centre, 0.5.
    const float vx = half.x != 0 ? x / half.x : 0.0f;
    const float vy = half.y != 0 ? y / half.y : 0.0f;
    return {(vx + 1.0f) * 0.5f, (vy + 1.0f) * 0.5f, z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
Vec3 Camera::WorldToScreenPoint(Vec3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

} // namespace Eng
