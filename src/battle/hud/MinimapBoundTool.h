#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"

// The plane an orthographic camera looks at.
enum class Plane2D { XY_2D = 0, XZ_TopDown = 1 };

// Level-building aid on a camera: measures the world area the orthographic camera shows, the
// worldOrigin and worldSize a mini-map renderer takes.
class MinimapBoundTool : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Camera> cam;
    Plane2D plane = Plane2D::XY_2D;
    Eng::Vec2 worldOrigin{}; // result: the lower left corner of the view
    Eng::Vec2 worldSize{};   // result: width and height of the view

    // Name of the command that runs Compute from the level editor.
    static constexpr const char* kContextMenu = "Compute";

    // worldSize = (2 x size x aspect, 2 x size); worldOrigin = the camera's x, and its y (XY_2D)
    // or z (XZ_TopDown), less half of each; then logs a report. Without a camera it logs an
    // error and changes nothing; a perspective camera gets a warning but is measured all the same.
    void Compute();
    // Takes the camera of its own object when none is set.
    void Reset();
};
