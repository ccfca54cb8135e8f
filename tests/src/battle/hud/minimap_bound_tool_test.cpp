// The level-building aid that measures what an orthographic camera shows, for the mini-map.
#include "src/battle/hud/MinimapBoundTool.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace {

class MinimapBoundToolTest : public TestSupport::EngineTest {
protected:
    // Puts the tool on a new object at the given position. With a camera, the view is 24 units
    // high, since orthographicSize is half the height, and 48 wide at aspect 2. The fixture's
    // camera pointer then refers to the newest camera; without one it is left as it was.
    MinimapBoundTool* MakeTool(Eng::Vec3 at, bool withCamera = true) {
        Eng::GameObject* go = Eng::GameObject::Create("Main Camera");
        go->transform().SetPosition(at);
        if (withCamera) {
            camera = go->AddComponent<Eng::Camera>();
            camera->orthographicSize = 12;
            camera->SetAspect(2.0f);
        }
        return go->AddComponent<MinimapBoundTool>();
    }
    Eng::Camera* camera = nullptr;
};

TEST_F(MinimapBoundToolTest, TheViewOfTheCameraGivesTheMapsOriginAndSize) {
    MinimapBoundTool* tool = MakeTool({100, 10, -30});
    tool->Reset(); // takes the camera of its own object
    ASSERT_EQ(tool->cam.get(), camera);
    tool->Compute();
    // The width is the height of 24 times the aspect of 2. The origin is the camera's position
    // less half of each side: 100 - 24 = 76 and 10 - 12 = -2.
    EXPECT_FLOAT_EQ(tool->worldSize.x, 48.0f);
    EXPECT_FLOAT_EQ(tool->worldSize.y, 24.0f);
    EXPECT_FLOAT_EQ(tool->worldOrigin.x, 76.0f);
    EXPECT_FLOAT_EQ(tool->worldOrigin.y, -2.0f);
    const auto lines = log.Messages();
    ASSERT_FALSE(lines.empty());
    const std::string& report = lines.back();
    // A search from the end with start 0 can match only at the beginning, so this checks the
    // report's prefix.
    EXPECT_EQ(report.rfind("[MinimapBoundsTool]\n- Plane: XY_2D\n- Cam Pos: ", 0), 0u) << report;
    EXPECT_NE(report.find("- OrthoSize: 12, Aspect: 2\n"), std::string::npos) << report;
    EXPECT_NE(report.find("- worldOrigin (bottom-left): (76.00, -2.00)"), std::string::npos) << report;
    EXPECT_EQ(log.Count(Eng::LogType::Warning), 0);

    // Looking down on the ground, the depth takes the place of the height.
    tool->plane = Plane2D::XZ_TopDown;
    tool->Compute();
    // The camera's z less half the height: -30 - 12 = -42.
    EXPECT_FLOAT_EQ(tool->worldOrigin.y, -42.0f);
}

TEST_F(MinimapBoundToolTest, WithoutACameraItSaysSoAndAPerspectiveOneIsMeasuredWithAWarning) {
    MinimapBoundTool* lonely = MakeTool({0, 0, 0}, false);
    lonely->Reset();
    lonely->Compute();
    EXPECT_EQ(log.Count(Eng::LogType::Error), 1);
    EXPECT_EQ(log.CountContaining("[MinimapBoundsTool]"), 1);
    // With no camera to measure, the size stays at zero.
    EXPECT_FLOAT_EQ(lonely->worldSize.x, 0.0f);

    MinimapBoundTool* tool = MakeTool({0, 0, -10});
    tool->Reset();
    camera->orthographic = false;
    tool->Compute();
    EXPECT_EQ(log.Count(Eng::LogType::Warning), 1);
    // The height still comes from orthographicSize, 2 * 12, although the camera is now
    // perspective.
    EXPECT_FLOAT_EQ(tool->worldSize.y, 24.0f);
}

} // namespace
