/*
 * Works out which rectangle of the world an orthographic camera shows, stores it in the result
 * fields and logs it. Compute uses the camera held in cam and does not look for one itself; Reset
 * fills an empty cam from the same object.
 */
#include "src/battle/hud/MinimapBoundTool.h"

#include "engine/core/GameObject.h"
#include "engine/l10n/Format.h"
#include "engine/log/Log.h"

#include <fmt/format.h>

namespace {

constexpr const char* kTag = "[MinimapBoundsTool]";

std::string Show(Eng::Vec2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
std::string Show(Eng::Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
const char* Show(Plane2D plane) { return plane == Plane2D::XZ_TopDown ? "XZ_TopDown" : "XY_2D"; }

} // namespace

void MinimapBoundTool::Reset() {
    if (!cam) cam = gameObject().GetComponent<Eng::Camera>();
}

void MinimapBoundTool::Compute() {
    Eng::Camera* camera = cam.get();
    if (!camera) {
        Eng::Log::Error(std::string(kTag) + " No camera found on this object.");
        return;
    }
    if (!camera->orthographic) Eng::Log::Warning(std::string(kTag) + " The camera is not orthographic.");
    const float size = camera->orthographicSize;
    const float aspect = camera->aspect();
    // The orthographic size is half the view's height, hence the factor of two.
    const float height = 2.0f * size;
    const float width = height * aspect;
    const Eng::Vec3 at = camera->transform().position();
    const float depth = plane == Plane2D::XY_2D ? at.y : at.z;
    worldSize = {width, height};
    // The camera sits at the centre of its view, so half of each side leads to the corner. Size 5
    // and aspect 2 show 20 x 10; with the camera at x 3 and depth 4 the origin is (-7, -1).
    worldOrigin = {at.x - width / 2.0f, depth - height / 2.0f};
    std::string report = std::string(kTag) + "\n";
    report += Eng::Format("- Plane: {0}\n", Show(plane));
    report += Eng::Format("- Cam Pos: {0}\n", Show(at));
    report += Eng::Format("- OrthoSize: {0}, Aspect: {1}\n", size, aspect);
    report += Eng::Format("- worldSize (W,H): {0}\n", Show(worldSize));
    report += Eng::Format("- worldOrigin (bottom-left): {0}", Show(worldOrigin));
    Eng::Log::Info(report);
}
