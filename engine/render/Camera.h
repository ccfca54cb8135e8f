#pragma once
// The camera: where the world is seen from. It sits at its transform's position and looks along
// its transform's forward axis (+z without rotation), so a camera at z = -10 sees the XY plane.
// The z of a screen point is the distance in front of the camera: ScreenToWorldPoint((x, y, 10))
// lands on z = 0 for that camera. Screen points are pixels, origin bottom-left; viewport points
// run from (0, 0) at the bottom-left to (1, 1) at the top-right.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Registry.h"

#include <vector>

namespace Eng {

class Camera : public Behaviour {
public:
    bool orthographic = true;
    float orthographicSize = 5.0f; // half the view height, world units
    float fieldOfView = 60.0f;     // vertical, degrees (perspective only)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0; // among several cameras, higher draws later

    // Width over height: the screen's unless set.
    float aspect() const;
    void SetAspect(float value);
    void ResetAspect();
    int pixelWidth() const;
    int pixelHeight() const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Half extents of the view at distance `z` in front of the camera.
    Vec2 HalfExtents(float z) const;

    float _aspect = 0; // 0: follow the screen
    detail::RegistrySlot _slot;
};

} // namespace Eng
