// What the window shows of a frame: the frame mesh built from the engine's draw list (world
// through the camera, light, culling, fills, text) and the anti-aliased shapes behind it.
#include "tests/support/EngineFixture.h"

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameMesh.h"
#include "engine/render/Renderers.h"
#include "engine/render/ShapeRaster.h"
#include "engine/ui/UI.h"

#include <cmath>
#include <numeric>

using namespace Eng;

namespace {

// The expected pixels in the tests follow from this size: the window centre is (640, 360), and a
// view 10 units high gives 720 / 10 = 72 pixels a unit.
constexpr int kW = 1280, kH = 720;

class FrameMeshTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        Screen::SetSize(kW, kH);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 5; // 72 pixels a unit
        camera->backgroundColor = Color(0.2f, 0.4f, 0.8f);
    }
    // Sets the sprite up before any frame runs, so the next Build already sees it with its final
    // place, order and colour.
    SpriteRenderer* Add(Sprite* sprite, Vec3 at, int order = 0, Color color = Color::white()) {
        auto* sr = GameObject::Create("item")->AddComponent<SpriteRenderer>();
        sr->transform().SetPosition(at);
        sr->sprite = sprite;
        sr->sortingOrder = order;
        sr->color = color;
        return sr;
    }
    // Steps a frame first, so that the renderer's last frame includes the objects the test has
    // just made. The result refers to the fixture's own mesh, and another Build replaces its
    // contents.
    const FrameMesh& Build() {
        Frame();
        mesh.Build(RenderModule::Get().nullRenderer()->lastFrame(), kW, kH);
        return mesh;
    }
    // The window-space bounds of a command's vertices.
    Rect Bounds(const MeshCommand& c) const {
        // Starts inside out, so the first vertex sets all four sides. A command without vertices
        // would keep these values, so callers pass commands that draw something.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (uint32_t i = c.first; i < c.first + c.count; ++i) {
            const MeshVertex& v = mesh.vertices()[i];
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
    static void ExpectRect(const Rect& a, const Rect& b) {
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.y, b.y, 0.01f);
        EXPECT_NEAR(a.width, b.width, 0.01f);
        EXPECT_NEAR(a.height, b.height, 0.01f);
    }
    FrameMesh mesh;
};

TEST_F(FrameMeshTest, WorldShapesGoThroughTheCameraInSortingOrderAndOffWindowOnesAreDropped) {
    Add(Sprite::MakeRect("box", {2, 2}), {1, 1, 0}, 5, Color::red());
    Add(Sprite::MakeCircle("ball", 1), {-2, 0, 0}, -3);
    // At 72 pixels a unit its centre lands at x = 640 + 7200 = 7840, far beyond the window's 1280.
    Add(Sprite::MakeRect("far", {1, 1}), {100, 0, 0}, 0);
    auto* mirrored = Add(Sprite::MakePolygon("wedge", {{0, 0}, {1, 0}, {0, 1}}), {0, -2, 0}, 1);
    mirrored->flipX = true;
    const FrameMesh& m = Build();
    ASSERT_EQ(m.commands().size(), 3u) << "the box far to the right is not drawn";

    // Commands come by sortingOrder, not by creation: ball (-3), wedge (1), box (5). The dropped
    // box had order 0.
    const MeshCommand& ball = m.commands()[0];
    EXPECT_EQ(ball.texture, MeshTexture::Disc);
    const Rect b = Bounds(ball);
    // Two units left of the centre is 640 - 144 = 496; the width of 72 below shows that the circle
    // is one unit across.
    EXPECT_NEAR(b.center().x, 640 - 2 * 72, 0.01f);
    EXPECT_NEAR(b.center().y, 360, 0.01f);
    EXPECT_NEAR(b.width, 72, 0.01f);

    const MeshCommand& wedge = m.commands()[1];
    EXPECT_EQ(wedge.texture, MeshTexture::Sprite);
    // Unflipped, the wedge would cover x from 0 to 1 unit right of its pivot; mirrored, it covers
    // 568 to 640.
    EXPECT_NEAR(Bounds(wedge).xMax(), 640, 0.01f) << "flipped: it spreads to the left of its pivot";
    EXPECT_NEAR(Bounds(wedge).xMin(), 640 - 72, 0.01f);

    const MeshCommand& box = m.commands()[2];
    EXPECT_EQ(box.texture, MeshTexture::None);
    // The box is centred on (1, 1) and 2 units wide, so it covers 0 to 2 on both axes. Its top
    // edge, 2 units up, is at 360 - 144 = 216 in the window.
    ExpectRect(Bounds(box), Rect(640, 360 - 2 * 72, 144, 144)); // y runs down the window
    EXPECT_EQ(m.vertices()[box.first].color, Color::red());
}

TEST_F(FrameMeshTest, TheGlobalLightDimsTheWorldButNotTheCanvasAndGreyImagesKeepTheirBrightness) {
    Add(Sprite::MakeRect("box", {1, 1}), {0, 0, 0}, 0, Color(1, 1, 1, 1));
    auto* light = GameObject::Create("light")->AddComponent<Light2D>();
    light->intensity = 0.5f;
    GameObject* canvas = CreateUIObject("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = CreateUIObject("panel", &canvas->transform());
    panel->transformAs<RectTransform>()->SetSizeDelta({100, 50});
    panel->AddComponent<Image>()->SetColor(Color(1, 1, 1, 1));
    GameObject* locked = CreateUIObject("locked", &canvas->transform());
    locked->transformAs<RectTransform>()->SetSizeDelta({50, 50});
    auto* lockedImage = locked->AddComponent<Image>();
    lockedImage->SetColor(Color::red());
    lockedImage->SetGrayscale(true);
    const FrameMesh& m = Build();
    // Each quad is two triangles of 6 vertices, so the world box starts at vertex 0, the panel at
    // 6 and the grey image at 12.
    ASSERT_EQ(m.vertices().size(), 18u) << "three quads";
    EXPECT_EQ(m.vertices()[0].color, Color(0.5f, 0.5f, 0.5f, 1)) << "the world, dimmed";
    EXPECT_EQ(m.vertices()[6].color, Color::white()) << "the UI, not";
    // Pure red turns into its luma weight: 0.299 * 1 + 0 + 0. Taking the plain average would give
    // 0.333 and fail here.
    EXPECT_EQ(m.vertices()[12].color, Color(0.299f, 0.299f, 0.299f, 1)) << "a grey image keeps the brightness";
    // The camera's background (0.2, 0.4, 0.8) is halved by the light as well.
    EXPECT_EQ(m.background(), Color(0.1f, 0.2f, 0.4f, 1));
}

struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect expected; // window pixels of a 200 x 100 image centred on a 1280 x 720 canvas
};

class FrameMeshFill : public FrameMeshTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FrameMeshFill, FilledImagesDrawOnlyTheirFilledPart) {
    const FillCase c = GetParam();
    GameObject* canvas = CreateUIObject("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* bar = CreateUIObject("bar", &canvas->transform());
    // Centred on the canvas, the whole image covers x 540 to 740 and y 310 to 410; the expected
    // rectangles are parts of this.
    bar->transformAs<RectTransform>()->SetSizeDelta({200, 100});
    auto* img = bar->AddComponent<Image>();
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillAmount(c.amount);
    const FrameMesh& m = Build();
    ASSERT_EQ(m.commands().size(), 1u);
    const Rect r = Bounds(m.commands()[0]);
    EXPECT_NEAR(r.xMin(), c.expected.xMin(), 0.5f);
    EXPECT_NEAR(r.xMax(), c.expected.xMax(), 0.5f);
    EXPECT_NEAR(r.yMin(), c.expected.yMin(), 0.5f);
    EXPECT_NEAR(r.yMax(), c.expected.yMax(), 0.5f);
}

// A quarter of the 200 pixel width is 50, giving 540 to 590 from the left or 690 to 740 from the
// right. Half the height from the bottom is y 360 to 410, since y runs down. A clockwise quarter
// turn from the top fills the top-right quadrant, 640 to 740 by 310 to 360.
INSTANTIATE_TEST_SUITE_P(
    Fills, FrameMeshFill,
    ::testing::Values(FillCase{Image::FillMethod::Horizontal, 0, 0.25f, Rect(540, 310, 50, 100)},  // from the left
                      FillCase{Image::FillMethod::Horizontal, 1, 0.25f, Rect(690, 310, 50, 100)},  // from the right
                      FillCase{Image::FillMethod::Vertical, 0, 0.5f, Rect(540, 360, 200, 50)},     // from the bottom
                      FillCase{Image::FillMethod::Radial360, 2, 0.25f, Rect(640, 310, 100, 50)})); // top, clockwise

TEST_F(FrameMeshTest, RoundedPanelsKeepRoundCornersAndTextKeepsItsRect) {
    GameObject* canvas = CreateUIObject("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = CreateUIObject("panel", &canvas->transform());
    panel->transformAs<RectTransform>()->SetSizeDelta({400, 100});
    panel->AddComponent<Image>()->SetSprite(Sprite::MakeRoundedRect("panel", {1, 1}, 0.2f));
    GameObject* label = CreateUIObject("label", &canvas->transform());
    label->transformAs<RectTransform>()->SetSizeDelta({300, 40});
    label->AddComponent<Text>()->SetText("Ready");
    const FrameMesh& m = Build();
    // One command for the panel's straight-edged body, one for all its corners and one for the
    // label.
    ASSERT_EQ(m.commands().size(), 3u);
    EXPECT_EQ(m.commands()[0].texture, MeshTexture::None);
    EXPECT_EQ(m.commands()[1].texture, MeshTexture::QuarterDisc);
    // Corners of 0.2 of the shorter side (20 pixels), however wide the panel.
    EXPECT_NEAR(Bounds(m.commands()[1]).width, 400, 0.01f);
    // A copy cut down to its first 6 vertices, one quad, so that Bounds measures a single corner
    // and not the whole set.
    MeshCommand firstCorner = m.commands()[1];
    firstCorner.count = 6;
    ExpectRect(Bounds(firstCorner), Rect(820, 310, 20, 20)); // the top-right corner, 20 pixels square
    EXPECT_EQ(m.commands()[2].kind, MeshCommand::Kind::Text);
    // The label's full 300 x 40 rectangle around the centre, not the smaller extent of the word.
    ExpectRect(m.commands()[2].textRect, Rect(490, 340, 300, 40));
}

TEST(ShapeRasterTest, CoverageAddsUpToTheShapesArea) {
    // A 10 x 6 rectangle at a half-pixel offset, and a disc of radius 32.
    std::vector<float> cov;
    // The polygon covers x 2.5 to 12.5 and y 3.5 to 9.5 on a 16 x 16 grid. Coverage is stored row
    // by row, so pixel (x, y) is at y * 16 + x.
    ShapeRaster::FillPolygon(cov, 16, 16, {{2.5f, 3.5f}, {12.5f, 3.5f}, {12.5f, 9.5f}, {2.5f, 9.5f}});
    EXPECT_NEAR(std::accumulate(cov.begin(), cov.end(), 0.0f), 60.0f, 0.01f);
    EXPECT_NEAR(cov[4 * 16 + 5], 1.0f, 1e-6f) << "inside";
    // Row 3 spans y 3 to 4 and the shape begins at 3.5, so half of the pixel is covered.
    EXPECT_NEAR(cov[3 * 16 + 5], 0.5f, 1e-6f) << "half a pixel on the top edge";
    EXPECT_NEAR(cov[4 * 16 + 2], 0.5f, 1e-6f) << "half a pixel on the left edge";

    const RasterImage disc = ShapeRaster::Disc(64);
    float area = 0;
    // Reads coverage from the low byte of each pixel and scales it to 0..1, so partly covered edge
    // pixels add their share of the area.
    for (uint32_t p : disc.pixels) area += (p & 0xFF) / 255.0f;
    // The sum must lie within 1% of the true area, about 32 pixels out of 3217.
    EXPECT_NEAR(area, 3.14159f * 32 * 32, 3.14159f * 32 * 32 * 0.01f);
    EXPECT_EQ(disc.pixels[0] & 0xFF, 0u) << "the corner is outside";
    EXPECT_EQ(disc.pixels[32 * 64 + 32], 0xFFFFFFFFu) << "the centre is solid white";
}

} // namespace
